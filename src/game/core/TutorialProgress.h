#pragma once
// The number of the tutorial step the player reached, as game state: the tutorial controller
// keeps it (and stores it under "tutorialStepReached"); the game controller reads it to choose its
// start-up branch.

struct TutorialProgress {
  static inline int stepReached = 0;
};
