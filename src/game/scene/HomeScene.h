#pragma once
// Builds the home side of the interface into the scene's "Canvas": the home screen with its world
// carousel, the tab bar and the toast, the world tile templates ("Prefabs/WorldTile_Prefab",
// "Prefabs/WorldImages/World_Image_{n}_Prefab" with n from 1, "Prefabs/UI/PageDot_Prefab"), and
// connects the home side to the game controller's start-up, new-player controls and way home.
// Hooks another part connected first keep running, before the home side's work.

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class GameManager;
class UIManager;

class HomeScene {
 public:
  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  // The templates alone (tests that build their own objects); one picture per world.
  static void RegisterTemplates(int worldCount);
  // {class name: on screen} for every view built here (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
};
