// Through the binary: home, the battle button, the upgrade board and the speed button, as a
// returning player uses them.

#include <gtest/gtest.h>

#include "BinaryRunner.h"

TEST(BattleScreenRun, TapIntoABattleAndBuyLevelsWithCoins) {
  std::string data = BinaryRunner::FreshDataDir();
  ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", "tutorialStepReached", "int", "31"}).exitCode, 0);
  BinaryResult run = BinaryRunner::Run({"--headless", "--data", data, "--seed", "5", "--script",
                                        std::string(RINGWARDEN_TEST_SCRIPTS) + "/../e2e/scripts/buy_in_battle.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err.substr(0, 3000);
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "GamesPlayed"), "1");
}
