#pragma once
// The steps of the first-run tutorial: the first battle, its end, the Factory, the rewards, the
// achievements, extra gold, the cards and the research.
// Each step's work runs when the control its overlay highlights is tapped; the base class then
// hides the overlay and counts the step done. "-> n after t s" in a comment means the step starts
// step n with that delay before it ends.

#include <vector>

#include "game/tutorial/TutorialStepController.h"

class UpgradeItem;
class WavePrizeCellController;
class AchievementCellController;
class CardCellController;
class ResearchUpgradeItemController;
class ResearchSlotController;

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

 protected:
  // Lets the battle go on if this step stopped it.
  void ResumeOwnPause();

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

// --- From the wave prizes to the first research ------------------------------------------------
// Steps whose control is made by a screen at run time (a prize cell, a card, a research row) name
// it through HighlightTarget; the overlay follows whatever it returns.

// Step 9, at home once the third wave is reached: world 0's wave-3 prize cell; -> 10 after 1 s.
class TutorialStep_9_Controller : public TutorialStepController {
 public:
  std::vector<WavePrizeCellController*> wavePrizeCellControllers;  // world 0's cells, found at each use

  engine::GameObject* HighlightTarget() override;
  void ExecuteTutorialStep() override;

 private:
  WavePrizeCellController* Cell();
};

// Step 10, in the wave-prize pop-up: the prize doubled for free; -> 11 after 1 s.
class TutorialStep_10_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 11, at home: the idle reward; -> 13 after 1 s when an achievement is ready, else step 12.
class TutorialStep_11_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 12, at home when no achievement was ready yet: another battle.
class TutorialStep_12_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 13, at home: the achievements button opens the quests on their achievements tab; -> 14.
class TutorialStep_13_Controller : public TutorialStepController {
 public:
  void StartTutorialStep() override;
  void ExecuteTutorialStep() override;
};

// Step 14, in the achievements: the first ready achievement's claim; -> 15 after 1 s.
class TutorialStep_14_Controller : public TutorialStepController {
 public:
  engine::GameObject* HighlightTarget() override;
  void ExecuteTutorialStep() override;

 private:
  AchievementCellController* Cell();
};

// Step 15, in the achievement's reward pop-up: the reward doubled for free.
class TutorialStep_15_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 16, at home after the quests close: the extra-gold button; -> 17 after 1 s.
class TutorialStep_16_Controller : public TutorialStepController {
 public:
  void StartTutorialStep() override;
  void ExecuteTutorialStep() override;
};

// Step 17, in the extra-gold offer: a free extra-gold period; -> 18 after 1 s.
class TutorialStep_17_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 18, at home: the next battle.
class TutorialStep_18_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 19, four waves in: the cards open; -> 20 after 1 s. It lets the battle go in its work,
// before the cards screen pauses it for itself.
class TutorialStep_19_Controller : public PausingTutorialStep {
 public:
  void ExecuteTutorialStep() override;
};

// Step 20, in the cards: the chests; -> 21 after 1 s.
class TutorialStep_20_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 21, in the chests: five chests for free.
class TutorialStep_21_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 22, after the chests: the first card of the inventory; -> 23 after 1 s.
class TutorialStep_22_Controller : public TutorialStepController {
 public:
  engine::GameObject* HighlightTarget() override;
  void ExecuteTutorialStep() override;

 private:
  CardCellController* Cell();
};

// Step 23, in the card's information: equip it.
class TutorialStep_23_Controller : public TutorialStepController {
 public:
  void ExecuteTutorialStep() override;
};

// Step 24, back in the cards: the set's second slot for free; counts two steps on, to 26.
class TutorialStep_24_Controller : public TutorialStepController {
 public:
  engine::GameObject* HighlightTarget() override;
  void ExecuteTutorialStep() override;

 private:
  CardCellController* Cell();
};

// Step 25 has no trigger and no work: step 24 passes over it.
class TutorialStep_25_Controller : public TutorialStepController {};

// Step 26, nine waves in: the research opens; -> 27 after 1 s.
class TutorialStep_26_Controller : public PausingTutorialStep {
 public:
  void ExecuteTutorialStep() override;
};

// Step 27, in the research: a gift of crystals; -> 28 after 1 s.
class TutorialStep_27_Controller : public TutorialStepController {
 public:
  int crystalGift = 100;

  void ExecuteTutorialStep() override;
};

// Step 28, in the research: the first general research; -> 29 after 1 s.
class TutorialStep_28_Controller : public TutorialStepController {
 public:
  engine::GameObject* HighlightTarget() override;
  void ExecuteTutorialStep() override;

 private:
  ResearchUpgradeItemController* Row();
};

// Step 29, in the research: the first slot's time cut for free; -> 30 after 1 s.
class TutorialStep_29_Controller : public TutorialStepController {
 public:
  // With no research running (it finished while the game was closed) there is nothing to cut:
  // the step hands on to step 30 rather than wait for ever.
  void StartTutorialStep() override;
  engine::GameObject* HighlightTarget() override;
  void ExecuteTutorialStep() override;

 private:
  ResearchSlotController* Slot();
};

// Step 30, the last: closing gifts and the tutorial's end.
class TutorialStep_30_Controller : public TutorialStepController {
 public:
  int goldGift = 1000, crystalGift = 200, gemGift = 50;

  void ExecuteTutorialStep() override;
};

// Step 31: the tutorial is over; nothing starts it.
class TutorialStep_31_Controller : public TutorialStepController {};
