#pragma once
// One step of the first-run tutorial: an overlay shown when the step starts; the control it
// highlights runs ExecuteTutorialStep, which does the step's work and then counts the step done.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class TutorialStepController : public engine::Component {
 public:
  // Base: shows the step's overlay.
  virtual void StartTutorialStep();
  // Base: hides the overlay and tells the controller the step is done.
  virtual void ExecuteTutorialStep();
  // The control the overlay highlights when the screen makes it at run time (null: not on screen
  // yet); the overlay asks for it when the scene gives it no path.
  virtual engine::GameObject* HighlightTarget() { return nullptr; }
};
