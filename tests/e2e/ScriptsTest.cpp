// Runs every driver script in tests/scripts/ on a fresh data folder; each must end with status 0.
// Scripts check the game themselves with expect and until.

#include <gtest/gtest.h>

#include <filesystem>

#include "BinaryRunner.h"

namespace fs = std::filesystem;

TEST(Scripts, EveryScriptPassesOnAFreshDataFolder) {
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(RINGWARDEN_TEST_SCRIPTS)) {
    if (entry.path().extension() != ".txt") continue;
    ++scripts;
    // A folder of its own per script, emptied first: a process id comes round again between runs,
    // and a store left by an earlier run is not a fresh data folder.
    std::string data = BinaryRunner::FreshDataDir() + "-" + entry.path().stem().string();
    fs::remove_all(data);
    fs::create_directories(data);
    BinaryResult r = BinaryRunner::Run({"--headless", "--data", data, "--seed", "7", "--utc", "2026/03/02 14:05:09",
                                        "--script", entry.path().string()});
    EXPECT_EQ(r.exitCode, 0) << entry.path().filename() << "\n" << r.out << r.err.substr(0, 4000);
  }
  EXPECT_GT(scripts, 0);
}

TEST(Scripts, FirstStartLeavesTheCurrenciesAndFirstRunKeysInTheStore) {
  std::string data = BinaryRunner::FreshDataDir();
  BinaryResult r = BinaryRunner::Run({"--headless", "--data", data, "--script",
                                      std::string(RINGWARDEN_TEST_SCRIPTS) + "/first_start.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "10000");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "40");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Crystals"), "120");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "RemainRetrive"), "5");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "FirstData"), "1");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "tutorialStepReached"), "0");
}

TEST(Scripts, ABadScriptLineExitsTwoNamingTheLine) {
  std::string data = BinaryRunner::FreshDataDir();
  BinaryResult r = BinaryRunner::Script(data, "frames 1\nframes many\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "FirstData"), "<missing>") << "a bad script runs nothing";
}
