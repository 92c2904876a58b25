#pragma once
// Builds the research screen into the scene's "Canvas": the view with its title, close button, the
// slot strip and the scrolling list of the lab's items in three sections, the slot and row
// templates, and on the tab bar's research tab its two looks and the badge. Connects the screen to
// the lab's signals and the advertisement reward that shortens a research.
//
// Build it after the home side (HomeScene::Build, the tab bar and the toast), the battle screen
// (BattleScreenScene::Build, the home currency bar) and the battle-end screens (BattleEndScene::Build,
// the advertisement dispatcher): the screen goes under the overlays, so the player's currencies,
// the tab bar and the toasts stay on top of it.

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class GameManager;
class UIManager;

class ResearchScene {
 public:
  static constexpr const char* kSlotTemplate = "Prefabs/ResearchSlot_Prefab";
  static constexpr const char* kRowTemplate = "Prefabs/ResearchItem_Prefab";

  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  // {"ResearchViewController": on screen} (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
  // The state dump's "research": slots owned and at most, each slot's research (item and whole
  // seconds left) and every item's level.
  static nlohmann::json Dump();
};
