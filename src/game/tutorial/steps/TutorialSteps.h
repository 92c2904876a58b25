#pragma once
// The steps of the first-run tutorial that lead through the first battle, its end and the Factory.
// Each step's work runs when the control its overlay highlights is tapped; the base class then
// hides the overlay and counts the step done. "-> n after t s" in a comment means the step starts
// step n with that delay before it ends.

#include <vector>

#include "game/tutorial/TutorialStepController.h"

class UpgradeItem;

// Step 0, at the first start: the battle button starts the first battle.
class TutorialStep_0_Controller : public TutorialStepController {
 public:
  void StartTutorialStep() override;
  void ExecuteTutorialStep() override;
};

// Steps that stop the battle while their overlay is up and let it go on when it is hidden.
class PausingTutorialStep : public TutorialStepController {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool pausedHere = false;
};

// Step 1, at the battle's third kill: the board appears and the attack line is bought three times.
class TutorialStep_1_Controller : public PausingTutorialStep {
 public:
  int timesToUpgradeAttack = 3;
  int upgradeClickedCount = 0;
  std::vector<UpgradeItem*> upgradeButtons;  // the attack rows of the battle board, found at each use

  void StartTutorialStep() override;
  void ExecuteTutorialStep() override;
};

// Step 2, two seconds into the second wave: the speed button appears and is tapped twice.
class TutorialStep_2_Controller : public PausingTutorialStep {
 public:
  int timesToClickSpeedUp = 2;
  int timesClicked = 0;

  void StartTutorialStep() override;
  void ExecuteTutorialStep() override;
};

// Step 3, when the turret first falls: a free revive.
class TutorialStep_3_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 4, on the first result screen: the wheel's multiplier for free; -> 5 after 2 s.
class TutorialStep_4_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 5, at home: the Factory tab; -> 6 after 0.5 s.
class TutorialStep_5_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 6, in the Factory: a gift of gold; -> 7 after 1 s.
class TutorialStep_6_Controller : public TutorialStepController {
 public:
  int goldGift = 500;

  void ExecuteTutorialStep() override;
};

// Step 7, in the Factory: the first attack tier; -> 8 after 1 s.
class TutorialStep_7_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 8, in the Factory: a permanent attack level bought with gold.
class TutorialStep_8_Controller : public TutorialStepController {
 public:
  std::vector<UpgradeItem*> upgradeButtons;  // the Factory's attack rows, found at each use

  void ExecuteTutorialStep() override;
};
