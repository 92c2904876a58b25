#pragma once
// Builds the store into the scene's "Canvas": the view with its title, close button, the free-gems
// card (the advertisement button, or the countdown of the wait) and the lucky chest card, and on the
// tab bar's store tab the marker shown while the free gems are ready. Connects the free-gems
// advertisement reward and the game's save-all to the store.
//
// Build it after the home side (the tab bar), the battle screen (the home currency bar), the
// battle-end screens (the reward pop-up and the advertisement dispatcher) and the settings (the
// home screens' settings button), so the store goes under the currency bar and the pop-up.

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class GameManager;
class UIManager;

class StoreScene {
 public:
  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  // {"StoreView": on screen} (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
  // The state dump's "freeGemsSeconds" (whole seconds of the wait left, 0 when ready) and
  // "freeGemsMarker" (the store tab's marker is on).
  static void Dump(engine::Scene& scene, nlohmann::json& d);
};
