/*
 * Toggles the step's own object, hiding it before the controller, if there is one, counts the step
 * done.
 */
#include "game/tutorial/TutorialStepController.h"

#include "engine/scene/GameObject.h"
#include "game/tutorial/TutorialController.h"

void TutorialStepController::StartTutorialStep() { gameObject()->SetActive(true); }

void TutorialStepController::ExecuteTutorialStep() {
  gameObject()->SetActive(false);
  if (TutorialController::instance) TutorialController::instance->TutorialStepDone();
}
