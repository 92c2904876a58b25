// Every write reaches the store before the call returns: a run that is killed without saving
// leaves everything it wrote.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "BinaryRunner.h"

TEST(Durability, ValuesWrittenBeforeAKillSurviveIt) {
  std::string data = BinaryRunner::FreshDataDir();
  // Developer keys add currencies through their 1 s tweens, each writing its key when it lands.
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

TEST(Durability, KillBeforeTheTweenLandsLosesOnlyThatAddition) {
  std::string data = BinaryRunner::FreshDataDir();
  BinaryResult run = BinaryRunner::Script(data, "frames 2\nkey G\nwait 0.5\nkill\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "<missing>");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "RemainRetrive"), "5") << "the first-start writes are already there";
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
