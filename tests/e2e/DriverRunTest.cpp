// The driver against the real game: no command acts before the first frame has read the save.

#include <gtest/gtest.h>

#include <string>

#include "BinaryRunner.h"

TEST(DriverRun, ATapBeforeTheFirstFrameWaitsForTheSave) {
  const std::string data = BinaryRunner::FreshDataDir();
  ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", "GamesPlayed", "int", "10"}).exitCode, 0);
  ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", "tutorialStepReached", "int", "31"}).exitCode, 0);
  // The very first command starts a battle: it must count on top of the stored games.
  BinaryResult r = BinaryRunner::Script(data, "tap battleButton\nframes 30\nexpect state PLAYING\nexpect gamesPlayed 11\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "GamesPlayed"), "11");
}
