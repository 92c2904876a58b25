/*
 * Moves the player through numbered tutorial steps and reports the tutorial's start and end. The
 * start-up branch or a screen asks for a step, StepRoutine waits, records the number and shows
 * that step alone, and TutorialStepDone counts it and hides the steps. Touches are blocked by a
 * shared count of holds during the waits. The two analytics events are sent at once or wait for
 * the gate, with stored marks carrying an unsent one over to a later run.
 */
#include "game/tutorial/TutorialController.h"

#include <limits>
#include <optional>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/core/StoredValues.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/tutorial/TutorialStepController.h"

void TutorialController::ListenTo(GameManager& gm) {
  links.push_back(gm.startupBranchChosen.Connect([this](StartupBranch branch) { StartupBranchChosen(branch); }));
}

void TutorialController::StartupBranchChosen(StartupBranch branch) {
  switch (branch) {
    case StartupBranch::NEW_PLAYER: CallTutorialStep(0, 0); break;
    case StartupBranch::SKIP_TO_UPGRADES:
      LogTutorialStartedOnce();
      // Only records the number; unlike the cards branch, it starts no step.
      SetStepReached(19);
      break;
    case StartupBranch::SKIP_TO_CARDS:
      LogTutorialStartedOnce();
      if (CardsData::instance) {
        CardsData::instance->OpenChestWithCards_Tutorial();
        CardsData::instance->SetCardsSlots(CardsData::instance->GetCardsSlots() + 1);
      }
      // Recorded right away, because StepRoutine stores the number only after its wait, and an
      // inactive controller starts no routine at all.
      SetStepReached(30);
      CallTutorialStep(30, 0);
      break;
    case StartupBranch::RETURNING: break;
  }
  SendOwedEvents();
}

void TutorialController::SendOwedEvents() {
  // A tutorial begun in a run that ended before the gate opened never logged its start.
  if (tutorialStepReached > 0) LogTutorialStartedOnce();
  SendOwedFinish();
}

// With kLastStep at 31, a stored 12 stays 12 and 32 stays 32, while 40 and -3 both read as 31.
int TutorialController::ReadStoredStep(int fallback, bool report) {
  const std::optional<engine::Prefs::Entry> entry = engine::Prefs::Find("tutorialStepReached");
  if (!entry) return fallback;
  // A value read otherwise than stored is stored as read, so every reader agrees from now on.
  auto mend = [report](int step, const std::string& why) {
    // Without report the value is still corrected for the caller, but nothing is logged or written
    // back.
    if (!report) return step;
    engine::Log::Warning("Tutorial: the stored step reached {}; reading it as {}", why, step);
    engine::Prefs::SetInt("tutorialStepReached", step);
    return step;
  };
  if (entry->type != engine::Prefs::Type::Int) return mend(0, "is not a number");
  // Read at 64 bits so the range test sees the whole number: 4294967301 cut to 32 bits would pass
  // as step 5.
  const int64_t stored = engine::Prefs::GetInt64("tutorialStepReached", fallback);
  // The step after the last is where the chain ends, so it is a value the store may hold.
  if (stored < 0 || stored > kLastStep + 1)
    return mend(kLastStep, fmt::format("{} is outside 0..{} (the tutorial is over)", stored, kLastStep + 1));
  if (stored == 25) return mend(26, "25 has no trigger");
  return static_cast<int>(stored);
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
  // The current number is the fallback, so an empty store changes nothing. The assignment goes
  // through the reference to TutorialProgress::stepReached and does not write to the store.
  tutorialStepReached = ReadStoredStep(tutorialStepReached, false);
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

void TutorialController::HoldTouches() {
  // Holds are counted because waits can overlap: with a step call pending and a step just done the
  // count is 2, and the first release leaves 1, so the blocker stays up.
  ++touchHolds;
  if (tutorialBlockTouchObj) tutorialBlockTouchObj->SetActive(true);
}

void TutorialController::ReleaseTouches() {
  if (touchHolds > 0) --touchHolds;
  if (touchHolds == 0 && tutorialBlockTouchObj) tutorialBlockTouchObj->SetActive(false);
}

engine::Routine TutorialController::AfterStepBlock() {
  HoldTouches();
  // Real time, so the block ends even while the game's time is stopped.
  co_await engine::WaitForSecondsRealtime(kAfterStepBlockSeconds);
  ReleaseTouches();
}

engine::Routine TutorialController::StepRoutine(int step, float delayTime) {
  HoldTouches();
  co_await engine::WaitForSeconds(delayTime);
  ReleaseTouches();
  // The step counts as reached when it starts, not when it is asked for, so a run that ends during
  // the delay keeps the earlier number.
  SetStepReached(step);
  for (size_t i = 0; i < tutorialSteps.size(); ++i) {
    TutorialStepController* s = tutorialSteps[i];
    if (!s) continue;
    // A step number with no entry in the list starts nothing, and the other steps are still
    // hidden.
    if (static_cast<int>(i) == step) s->StartTutorialStep();
    else s->gameObject()->SetActive(false);
  }
}

// Starts no following step; that takes another CallTutorialStep. Each call adds one, so finishing
// step 31 stores 32, the chain's end, and calling twice for one step would skip a number.
void TutorialController::TutorialStepDone() {
  SetStepReached(tutorialStepReached + 1);
  for (TutorialStepController* s : tutorialSteps)
    if (s) s->gameObject()->SetActive(false);
  if (gameObject()->activeInHierarchy()) StartRoutine(AfterStepBlock());
}

std::string TutorialController::ShownGuide() const {
  for (const TutorialOverlay* guide : guides)
    if (guide && guide->IsShowing()) return guide->gameObject()->name;
  return {};
}

int TutorialController::ShownStep() const {
  for (size_t i = 0; i < tutorialSteps.size(); ++i) {
    const TutorialStepController* s = tutorialSteps[i];
    if (!s || !s->gameObject()->activeInHierarchy()) continue;
    const auto* overlay = s->gameObject()->GetComponent<TutorialOverlay>();
    // An active step without an overlay component counts as shown; one with an overlay counts only
    // while that is showing.
    if (!overlay || overlay->IsShowing()) return static_cast<int>(i);
  }
  return -1;
}

void TutorialController::LogTutorialStartedOnce() {
  // The flag stops a second waiting routine in this run, and the stored mark stops a second event
  // in later runs. The mark is set only after logging, so a run that ends while waiting leaves the
  // event to SendOwedEvents.
  if (startedEventWaiting || StoredValues::GetBool("isTutorialStarted", false)) return;
  auto markLogged = [] { StoredValues::SetBool("isTutorialStarted", true); };
  if (FirebaseController::IsGateOpen()) {
    FirebaseController::LogEvent(AnalyticsEvents::TUTORIAL_STARTED);
    markLogged();
    return;
  }
  startedEventWaiting = true;
  StartRoutine(FirebaseController::LogEventWhenReady(AnalyticsEvents::TUTORIAL_STARTED, [this, markLogged] {
    markLogged();
    startedEventWaiting = false;
  }));
}

void TutorialController::LogTutorialFinished() {
  // The debt is stored before any attempt to send, so if the run ends while the gate is closed,
  // the next start-up branch finds it and tries again.
  StoredValues::SetBool(kFinishedEventOwedKey, true);
  SendOwedFinish();
}

void TutorialController::SendOwedFinish() {
  // Without a debt there is nothing to send, so this can be called at each start-up. A routine
  // already waiting will settle the debt itself.
  if (finishedEventWaiting || !StoredValues::GetBool(kFinishedEventOwedKey, false)) return;
  auto paid = [] { StoredValues::SetBool(kFinishedEventOwedKey, false); };
  if (FirebaseController::IsGateOpen()) {
    FirebaseController::LogEvent(AnalyticsEvents::TUTORIAL_FINISHED);
    paid();
    return;
  }
  finishedEventWaiting = true;
  StartRoutine(FirebaseController::LogEventWhenReady(AnalyticsEvents::TUTORIAL_FINISHED, [this, paid] {
    paid();
    finishedEventWaiting = false;
  }));
}
