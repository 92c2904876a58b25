// Every write reaches the store before the call returns: a run that is killed without saving
// leaves everything it wrote.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "BinaryRunner.h"

TEST(Durability, ValuesWrittenBeforeAKillSurviveIt) {
  std::string data = BinaryRunner::FreshDataDir();
  // Developer keys add currencies, each writing its key at once.
  BinaryResult run = BinaryRunner::Script(data, "frames 2\nkey G\nkey Q\nkey A\nwait 1.5\nkill\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "10000");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "40");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Crystals"), "120");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "FirstData"), "1");

  // A second run starts from the stored values.
  BinaryResult again = BinaryRunner::Script(data, "frames 2\nexpect gold 10000\nexpect gems 40\nexpect crystals 120\n");
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
}

TEST(Durability, AClaimIsStoredBeforeItsCounterHasCountedUp) {
  // Quit or killed while the counter still counts up (or in the same frame): the gold is there, once.
  for (const char* end : {"frames 10\nquit\n", "frames 10\nkill\n", "kill\n"}) {
    std::string data = BinaryRunner::FreshDataDir();
    BinaryResult run = BinaryRunner::Script(data, std::string("frames 2\nkey G\n") + end);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "10000") << end;
    EXPECT_EQ(BinaryRunner::PrefsGet(data, "RemainRetrive"), "5") << "the first-start writes are already there";
    BinaryResult again = BinaryRunner::Script(data, "frames 70\nexpect gold 10000\n");
    EXPECT_EQ(again.exitCode, 0) << end << again.out << again.err;
  }
}

TEST(Durability, AStoreWrittenByEarlierVersionsLoadsUnchanged) {
  // The currencies' keys and types as every earlier version wrote them.
  std::string data = BinaryRunner::FreshDataDir();
  const char* writes[][3] = {{"Gold", "float", "1234.5"}, {"Gem", "int", "70"}, {"Crystals", "int", "9"},
                             {"Coin", "float", "55"},     {"FirstData", "int", "1"}, {"RemainRetrive", "int", "3"},
                             {"tutorialStepReached", "int", "31"}};
  for (const auto& w : writes) {
    BinaryResult set = BinaryRunner::Run({"--data", data, "prefs", "set", w[0], w[1], w[2]});
    ASSERT_EQ(set.exitCode, 0) << set.err;
  }
  BinaryResult run = BinaryRunner::Script(
      data, "frames 2\nexpect gold 1234.5\nexpect gems 70\nexpect crystals 9\nexpect coins 0\nexpect remainRetrive 3\nkey Q\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "110");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "1234.5");
}

TEST(Durability, DamagedStoreIsSetAsideAndTheGameStarts) {
  std::string data = BinaryRunner::FreshDataDir();
  {
    std::FILE* f = std::fopen((data + "/prefs.sqlite").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a database, but somebody's precious bytes", f);
    std::fclose(f);
  }
  BinaryResult run = BinaryRunner::Script(data, "frames 2\nexpect remainRetrive 5\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  bool setAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.path().filename().string().find("prefs.sqlite.damaged") == 0) setAside = true;
  EXPECT_TRUE(setAside) << "the damaged file is kept under another name";
}
