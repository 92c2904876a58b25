#include "game/tutorial/TutorialController.h"

#include <limits>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/core/StoredValues.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/tutorial/TutorialStepController.h"

void TutorialController::ListenTo(GameManager& gm) {
  GameManager* host = &gm;
  links.push_back(gm.startupBranchChosen.Connect([this, host](StartupBranch branch) { StartupBranchChosen(*host, branch); }));
}

void TutorialController::StartupBranchChosen(GameManager& gm, StartupBranch branch) {
  switch (branch) {
    case StartupBranch::NEW_PLAYER: CallTutorialStep(0, 0); break;
    case StartupBranch::SKIP_TO_UPGRADES:
      LogTutorialStartedOnce(gm);
      SetStepReached(19);
      break;
    case StartupBranch::SKIP_TO_CARDS:
      LogTutorialStartedOnce(gm);
      if (CardsData::instance) {
        CardsData::instance->OpenChestWithCards_Tutorial();
        CardsData::instance->SetCardsSlots(CardsData::instance->GetCardsSlots() + 1);
      }
      SetStepReached(30);
      CallTutorialStep(30, 0);
      break;
    case StartupBranch::RETURNING: break;
  }
}

void TutorialController::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
}

void TutorialController::Start() {
  if (tutorialBlockTouchObj) tutorialBlockTouchObj->SetActive(false);
  tutorialStepReached = StoredValues::GetIntIn("tutorialStepReached", tutorialStepReached, 0,
                                              std::numeric_limits<int>::max());
}

void TutorialController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void TutorialController::SetStepReached(int step) {
  tutorialStepReached = step;
  engine::Prefs::SetInt("tutorialStepReached", step);
}

void TutorialController::CallTutorialStep(int step, float delayTime) {
  if (!gameObject()->activeInHierarchy()) return;
  StartRoutine(StepRoutine(step, delayTime));
}

engine::Routine TutorialController::StepRoutine(int step, float delayTime) {
  if (tutorialBlockTouchObj) tutorialBlockTouchObj->SetActive(true);
  co_await engine::WaitForSeconds(delayTime);
  if (tutorialBlockTouchObj) tutorialBlockTouchObj->SetActive(false);
  SetStepReached(step);
  for (size_t i = 0; i < tutorialSteps.size(); ++i) {
    TutorialStepController* s = tutorialSteps[i];
    if (!s) continue;
    if (static_cast<int>(i) == step) s->StartTutorialStep();
    else s->gameObject()->SetActive(false);
  }
}

void TutorialController::TutorialStepDone() {
  SetStepReached(tutorialStepReached + 1);
  for (TutorialStepController* s : tutorialSteps)
    if (s) s->gameObject()->SetActive(false);
}

int TutorialController::ShownStep() const {
  for (size_t i = 0; i < tutorialSteps.size(); ++i) {
    const TutorialStepController* s = tutorialSteps[i];
    if (!s || !s->gameObject()->activeInHierarchy()) continue;
    const auto* overlay = s->gameObject()->GetComponent<TutorialOverlay>();
    if (!overlay || overlay->IsShowing()) return static_cast<int>(i);
  }
  return -1;
}

void TutorialController::LogTutorialStartedOnce(engine::Component& host) {
  if (StoredValues::GetBool("isTutorialStarted", false)) return;
  auto markLogged = [] { StoredValues::SetBool("isTutorialStarted", true); };
  if (FirebaseController::IsGateOpen()) {
    FirebaseController::LogEvent("TUTORIAL_STARTED");
    markLogged();
    return;
  }
  host.StartRoutine(FirebaseController::LogEventWhenReady("TUTORIAL_STARTED", markLogged));
}
