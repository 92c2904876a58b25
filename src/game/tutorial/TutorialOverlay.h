#pragma once
// What a tutorial step shows: the screen dimmed around the control the step highlights, a pulsing
// ring and a pointing hand on it, and a dialog with the step's hint. A tap on the highlight runs
// the step; the dim swallows every other tap. The highlight follows its control every frame (views
// fade in, rows move); while the control is not on screen the overlay draws and blocks nothing, so
// a step called early waits, invisible, for its screen.
//
// A step without a control of the game to highlight (a gift, say) shows its own button in the
// dialog instead.
//
// A guide is the same overlay between two steps: it points at a control of the game that the player
// must tap for the next step's trigger (a pop-up's close button, say), and leaves that tap to the
// control itself. It shows while the step reached is its number, no step is on screen, no step is
// about to start and the control takes taps.

#include <array>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class TutorialStepController;

class TutorialOverlay : public engine::Component {
 public:
  // Scene-set.
  std::string highlightPath;  // "View/control" as the driver names it; empty: the dialog's own button
  bool targetFromStep = false;  // the step names its control (rows made at run time), not a path
  std::string hintKey;        // localisation key of the dialog's text
  float dialogTop = -1;       // px from the top of the screen; negative: beside the highlight
  TutorialStepController* step = nullptr;
  engine::GameObject* visuals = nullptr;          // everything drawn
  std::array<engine::RectTransform*, 4> dim{};    // above, below, left and right of the highlight
  engine::RectTransform* highlight = nullptr;     // the ring and the step's button over the control
  engine::Image* ring = nullptr;
  engine::RectTransform* hand = nullptr;
  engine::Image* handImage = nullptr;
  engine::RectTransform* dialog = nullptr;
  engine::Text* hintText = nullptr;
  engine::Text* ownButtonText = nullptr;  // the dialog's own button, for steps without a control
  std::string ownButtonKey;
  int guideFor = -1;                   // a guide for this step number; negative: a step's overlay
  std::function<bool()> guideWhile;    // a guide's further condition (null: none)

  // Real seconds a started step may wait for its control before the debug log says so (once).
  static constexpr float kMissingControlSeconds = 3;
  static constexpr float kMargin = 10;       // px the highlight stands out around its control
  static constexpr float kDialogGap = 36;    // px between the highlight and the dialog
  static constexpr float kHandBob = 14;      // px the hand moves on its pointing line
  static constexpr const char* kHandSprite = "Sprites/UI/Hand";  // fingertip at the top centre
  static constexpr const char* kHandDownSprite = "Sprites/UI/Hand_Down";

  void OnEnable() override;
  void Update() override;

  // The control is on screen and the overlay is drawn.
  bool IsShowing() const;
  // Draws with its own button: neither a path nor the step names a control.
  bool OwnButton() const { return highlightPath.empty() && !targetFromStep && !IsGuide(); }
  bool IsGuide() const { return guideFor >= 0; }

 private:
  engine::GameObject* Target();
  bool GuideDue() const;
  void NoteMissingControl(bool found);
  void Layout(const engine::GameObject* target);

  uint64_t targetId = 0;
  float time = 0;
  float unseenFor = 0;  // real seconds the started step has waited for its control
  bool missingLogged = false;
};
