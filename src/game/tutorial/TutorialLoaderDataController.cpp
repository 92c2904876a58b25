/*
 * Copies the stored step into TutorialController's static field, needing no controller instance.
 */
#include "game/tutorial/TutorialLoaderDataController.h"

#include "game/tutorial/TutorialController.h"

void TutorialLoaderDataController::Awake() {
  TutorialController::tutorialStepReached = TutorialController::ReadStoredStep(0, true);
}
