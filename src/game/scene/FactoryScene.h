#pragma once
// Builds the Factory into the scene's "Canvas": the view with its title, the turret's stats, the
// four tabs with their row lists and unlock panels, and the badge on the tab bar's Factory tab
// (which watches all four tabs). Connects the Factory to the upgrade-refresh hook, keeping what was
// connected before.
//
// Build it after the home side (HomeScene::Build, for the tab bar and the toast) and the battle
// screen (BattleScreenScene::Build, for the home currency bar): the Factory goes under those, so
// the player's gold, the tab bar and the toasts stay on top of it.

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class GameManager;
class UIManager;

class FactoryScene {
 public:
  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  // {"FactoryView": on screen} (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
};
