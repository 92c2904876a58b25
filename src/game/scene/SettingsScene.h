#pragma once
// Builds the settings into the scene's "Canvas": the settings button of the home screens (on the
// home currency bar, so it shows on every home tab and goes with the bar during a battle), and the
// settings view over a shade: the music and sound sliders, the vibration and alarm switches, the
// language button with its flag, the review and quit buttons. Hands the home settings button to
// the tab screens that hide it over a battle, and applies the language the player chose in an
// earlier run at start-up.
//
// Build it after the home side, the battle screen (the currency bar, the battle's settings button),
// the battle-end screens (the result screen quit leads to), and the research and card screens.

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class GameManager;
class UIManager;

class SettingsScene {
 public:
  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  // {"SettingView": on screen} (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
  // The state dump's "language", "musicVolume", "soundVolume" and "vibration".
  static void Dump(nlohmann::json& d);
};
