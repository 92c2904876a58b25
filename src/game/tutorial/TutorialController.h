#pragma once
// Drives the first-run tutorial: the number of the step reached (stored under
// "tutorialStepReached" whenever it changes), starting a step after a delay, and counting a step
// done. Screens call CallTutorialStep at their trigger points; the steps call back into the screens.

#include <vector>

#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/core/TutorialProgress.h"

namespace engine {
class GameObject;
}
class TutorialStepController;
class GameManager;
enum class StartupBranch;

class TutorialController : public engine::Component {
 public:
  static inline TutorialController* instance = nullptr;
  static inline int& tutorialStepReached = TutorialProgress::stepReached;

  std::vector<TutorialStepController*> tutorialSteps;  // index = step number
  engine::GameObject* tutorialBlockTouchObj = nullptr;

  // Takes the tutorial's part of the game controller's first-run branch.
  void ListenTo(GameManager& gm);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Starts step after delayTime seconds of scaled time (a delay of 0 still waits for a later frame).
  void CallTutorialStep(int step, float delayTime);
  void TutorialStepDone();

  // Logs "TUTORIAL_STARTED" once per install, waiting for the analytics gate when it is closed.
  // The routine runs on host, so it outlives the step overlays.
  static void LogTutorialStartedOnce(engine::Component& host);

  static void SetStepReached(int step);

  // The number of the step whose overlay is on screen, -1 for none.
  int ShownStep() const;

 private:
  void StartupBranchChosen(GameManager& gm, StartupBranch branch);
  engine::Routine StepRoutine(int step, float delayTime);

  std::vector<engine::Connection> links;
};
