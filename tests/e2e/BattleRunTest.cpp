// The battle through the binary: the same seed, script and clock give the same battle, and a whole
// battle of the first world runs headless from the start to the turret's fall.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BinaryRunner.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kClock = {"--utc", "2026/03/02 14:05:09"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the script on a fresh data folder, with `dump` written to a file there; returns that dump.
nlohmann::json RunAndDump(const std::string& script, const std::string& seed) {
  const std::string data = BinaryRunner::FreshDataDir();
  const std::string dump = (fs::path(data) / "end.json").string();
  std::vector<std::string> args{"--seed", seed};
  args.insert(args.end(), kClock.begin(), kClock.end());
  BinaryResult r = BinaryRunner::Script(data, script + "dump " + dump + "\n", args);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err.substr(0, 4000);
  nlohmann::json state = nlohmann::json::parse(ReadFile(dump), nullptr, false);
  EXPECT_FALSE(state.is_discarded()) << "no readable dump at " << dump;
  return state;
}

}  // namespace

// Nothing is left out of the comparison: the clock text and the real time move with the frames
// alone, so they must match as well.
TEST(BattleRun, TheSameSeedScriptAndClockGiveTheSameBattle) {
  const std::string script = "key Space\nwait 60\n";
  const nlohmann::json first = RunAndDump(script, "7");
  const nlohmann::json second = RunAndDump(script, "7");
  ASSERT_EQ(first.value("state", ""), "PLAYING") << first.dump(2);
  EXPECT_GT(first.value("killed", 0), 0) << "a minute of battle with no kill is no battle";
  EXPECT_EQ(first, second) << "what differs: " << nlohmann::json::diff(first, second).dump(2);

  // The seed reaches the battle: another one plays it differently.
  const nlohmann::json other = RunAndDump(script, "8");
  EXPECT_NE(first, other) << "seeds 7 and 8 gave the same battle";
}

TEST(BattleRun, AWholeBattleOfTheFirstWorldRunsHeadlessToTheTurretsFall) {
  const std::string script = ReadFile(fs::path(RINGWARDEN_TEST_SCRIPTS) / "whole_battle.txt");
  ASSERT_FALSE(script.empty());
  const nlohmann::json end = RunAndDump(script, "7");
  EXPECT_EQ(end.value("state", ""), "GAME_OVER");
  EXPECT_GT(end.value("killed", 0), 0);
  EXPECT_GT(end.value("coins", 0.0), 0.0);
  EXPECT_GE(end.value("wave", 0), 1) << "the turret fell in the first wave";
  EXPECT_EQ(end["turret"].value("state", ""), "DEFEAT");
}
