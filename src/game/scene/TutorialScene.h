#pragma once
// Builds the tutorial's overlays on a canvas of their own above every screen but the advert: the
// full-screen touch blocker the controller raises while a step is pending, and one overlay per
// step that has a control to lead to. The controller's step list gets one entry per step number;
// numbers without an overlay of their own stay empty and only count. Below them, the hint view.

namespace engine {
class Scene;
}
class TutorialController;
class GameManager;
class UIManager;

class TutorialScene {
 public:
  static constexpr int kStepCount = 32;
  static constexpr int kCanvasOrder = 900;  // over every screen, under the advert

  static constexpr int kHintCanvasOrder = 890;  // the hints, under the steps' overlays

  // The steps' overlays, then the hint view (which listens to the game and the tab bar).
  static void Build(engine::Scene& scene, TutorialController& controller, GameManager& gm, UIManager& ui);
};
