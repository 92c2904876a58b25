#pragma once
// Builds the quests pop-up into the home screen: the two tabs, the daily quest list with its star
// bar and five chests, the achievement list and its collect pop-up, the row templates, and the
// badge on the home screen's achievements button. Connects the lists and the badge to the quest
// controllers' signals and the doubled achievement claim to the advertisement dispatcher.
//
// Build it after the home side (HomeScene::Build: the home view and its achievements button) and
// the battle-end screens (BattleEndScene::Build: the advertisement dispatcher).

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class GameManager;
class UIManager;

class QuestsScene {
 public:
  static constexpr const char* kDailyCellTemplate = "Prefabs/DailyQuestCell_Prefab";
  static constexpr const char* kAchievementCellTemplate = "Prefabs/AchievementCell_Prefab";
  static constexpr const char* kRewardCellTemplate = "Prefabs/AchievementRewardCell_Prefab";

  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  // The quests pop-up and its parts, each true while on screen (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
  // The state dump's "quests": the day (UTC date of the period), the stars, the claimable daily
  // quests, the chests' opened flags, every daily quest's progress and the claimable achievements.
  static nlohmann::json Dump();
};
