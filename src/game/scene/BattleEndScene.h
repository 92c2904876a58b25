#pragma once
// Builds the end of a battle and the advertisements into the scene: the ad dispatcher (object
// "AdsControl") with the full-screen advert (AdView, on its own canvas above every other screen),
// and, in the scene's "Canvas", the revive screen (RetriveView), the result screen with its
// multiplier wheel (ResultView), the reward pop-up (RewardView) and, on the battle screen, the
// boss-reward pop-up. Connects these to the turret's defeat, the waves' end, the boss's fall and the
// battle object's stop, and registers the ad rewards of the screens that exist.
//
// Build it after the battle screen (BattleScreenScene::Build): the boss pop-up goes onto it and the
// battle screen's ad rewards are registered.

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class GameManager;
class UIManager;

class BattleEndScene {
 public:
  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  // {class name: on screen} for every view built here (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
};
