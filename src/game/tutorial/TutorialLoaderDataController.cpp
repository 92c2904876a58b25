#include "game/tutorial/TutorialLoaderDataController.h"

#include "engine/prefs/Prefs.h"
#include "game/tutorial/TutorialController.h"

void TutorialLoaderDataController::Awake() {
  TutorialController::tutorialStepReached = engine::Prefs::GetInt("tutorialStepReached", 0);
}
