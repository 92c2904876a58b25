#pragma once
// Builds the rewards outside the battle's own flow into the scene's "Canvas": the wave-prize cell
// template of the world tiles and the pop-up that collects a prize, the idle reward's bar on the
// home screen with its claim pop-up, the extra-gold offer and the looks of its two buttons (home
// and battle screen). Connects the advertisement rewards BONUS_GOLD and HOME_TIMER_REWARD_DOUBLE,
// a collected prize to its tile's path, and the game's save to the idle bar's start.
//
// Build it after the home side (HomeScene::Build), the battle screen (BattleScreenScene::Build) and
// the battle-end screens (BattleEndScene::Build, the advertisement dispatcher): its pop-ups go over
// every screen and under the tutorial and the advertisement.

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class GameManager;
class UIManager;

class RewardsScene {
 public:
  static constexpr const char* kCellTemplate = "Prefabs/WavePrizeCell_Prefab";

  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  // The three pop-ups by class, true while on screen (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
  // The state dump's "timedRewards": idleFill (0..1) and extraGoldSeconds (left, 0 when off), and
  // the collected prize waves of each world under wavePrizes.
  static nlohmann::json Dump();
};
