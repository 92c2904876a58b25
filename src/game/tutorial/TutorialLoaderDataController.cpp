#include "game/tutorial/TutorialLoaderDataController.h"

#include <limits>

#include "engine/prefs/Prefs.h"
#include "game/core/StoredValues.h"
#include "game/tutorial/TutorialController.h"

void TutorialLoaderDataController::Awake() {
  TutorialController::tutorialStepReached = StoredValues::GetIntIn("tutorialStepReached", 0, 0, std::numeric_limits<int>::max());
}
