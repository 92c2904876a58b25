#pragma once
// Drives the first-run tutorial: the number of the step reached (stored under
// "tutorialStepReached" whenever it changes), starting a step after a delay, and counting a step
// done. Screens call CallTutorialStep at their trigger points; the steps call back into the screens.

#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/core/TutorialProgress.h"

namespace engine {
class GameObject;
}
class TutorialStepController;
class TutorialOverlay;
class GameManager;
enum class StartupBranch;

class TutorialController : public engine::Component {
 public:
  static inline TutorialController* instance = nullptr;
  static inline int& tutorialStepReached = TutorialProgress::stepReached;

  std::vector<TutorialStepController*> tutorialSteps;  // index = step number
  std::vector<TutorialOverlay*> guides;                // the overlays between two steps
  engine::GameObject* tutorialBlockTouchObj = nullptr;

  // Real seconds the touch blocker stays up after a step's work, so a quick second tap on the
  // spot does not reach the game's control under the step (an equip button would unequip).
  static constexpr float kAfterStepBlockSeconds = 0.35f;
  // The last step of the chain; the number after it (the chain's end) is still a stored value.
  static constexpr int kLastStep = 31;
  // Set while "TUTORIAL_FINISHED" is owed to the analytics service (the gate was closed when the
  // tutorial ended): a later start sends it once the gate opens.
  static constexpr const char* kFinishedEventOwedKey = "isTutorialFinishedEventOwed";

  // The stored step reached, read sound: missing gives fallback; a value of another type reads as
  // 0 (like any damaged value: the start-up rule then decides); a number outside the chain reads
  // as the tutorial over, and 25, which nothing starts, as 26, where step 24 leaves the player.
  // With report, one debug-log line names a value read otherwise than stored.
  static int ReadStoredStep(int fallback, bool report);

  // Takes the tutorial's part of the game controller's first-run branch.
  void ListenTo(GameManager& gm);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Starts step after delayTime seconds of scaled time (a delay of 0 still waits for a later frame).
  void CallTutorialStep(int step, float delayTime);
  void TutorialStepDone();

  // Logs "TUTORIAL_STARTED" once per install, waiting for the analytics gate when it is closed.
  // The routine runs on the controller, so it outlives the step overlays.
  void LogTutorialStartedOnce();
  // Logs "TUTORIAL_FINISHED" now or, with the gate closed, marks it owed and waits for the gate.
  // Call it inside the transaction that ends the tutorial, so the mark and the end are one.
  void LogTutorialFinished();

  static void SetStepReached(int step);

  // The number of the step whose overlay is on screen, -1 for none.
  int ShownStep() const;
  // The name of the guide on screen, empty for none.
  std::string ShownGuide() const;

 private:
  void StartupBranchChosen(StartupBranch branch);
  engine::Routine StepRoutine(int step, float delayTime);
  // Sends the events a run killed before the gate opened still owes.
  void SendOwedEvents();
  void SendOwedFinish();

  // The blocker is up while any of these holds: pending step calls and the moment after a step.
  void HoldTouches();
  void ReleaseTouches();
  engine::Routine AfterStepBlock();

  int touchHolds = 0;
  bool startedEventWaiting = false;
  bool finishedEventWaiting = false;

  std::vector<engine::Connection> links;
};
