#include "game/core/GameManager.h"

#include <gtest/gtest.h>

TEST(GameManager, TheStartUpBranchFollowsTheTutorialStepAndTheFirstWorldsBestWave) {
  struct Case {
    int step, best;
    StartupBranch branch;
  } cases[] = {{0, 0, StartupBranch::NEW_PLAYER},        {0, 1, StartupBranch::SKIP_TO_UPGRADES},
               {0, 14, StartupBranch::SKIP_TO_UPGRADES}, {0, 15, StartupBranch::SKIP_TO_CARDS},
               {1, 0, StartupBranch::RETURNING},         {31, 60, StartupBranch::RETURNING}};
  for (const Case& c : cases)
    EXPECT_EQ(GameManager::ChooseStartupBranch(c.step, c.best), c.branch) << c.step << " " << c.best;
}
