#include "game/tutorial/TutorialController.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/StoredValues.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/tutorial/TutorialStepController.h"

void TutorialController::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
}

void TutorialController::Start() {
  if (tutorialBlockTouchObj) tutorialBlockTouchObj->SetActive(false);
  tutorialStepReached = engine::Prefs::GetInt("tutorialStepReached", tutorialStepReached);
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
