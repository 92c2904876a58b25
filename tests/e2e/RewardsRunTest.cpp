// The rewards outside the battle, headless and in the real window: a prize wave reached in a
// battle and its prize collected doubled for gems (paid once, stored at once), and a half-full idle
// bar claimed two hours after the start.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BinaryRunner.h"
#include "WindowRunner.h"

using window_run::Front;

namespace {
std::string ScriptPath(const char* name) { return std::string(RINGWARDEN_TEST_SCRIPTS) + "/../e2e/scripts/" + name; }

// The wave-prize script jumps waves with a developer key, which a window answers only with --dev.
BinaryResult RunAt(const Front& front, const std::string& data, const std::string& script) {
  if (!front.window) return BinaryRunner::Run({"--headless", "--data", data, "--script", script});
  return window_run::RunInWindow(data, {"--data", data, "--dev", "--window", window_run::WindowArg(*front.window), "--script", script});
}

std::vector<nlohmann::json> Dumps(const std::string& out) {
  std::vector<nlohmann::json> dumps;
  for (size_t i = out.find('{'); i != std::string::npos; i = out.find('{', i)) {
    size_t end = out.find('\n', i);
    auto dump = nlohmann::json::parse(out.substr(i, end == std::string::npos ? std::string::npos : end - i), nullptr, false);
    if (!dump.is_discarded()) dumps.push_back(dump);
    i = end;
  }
  return dumps;
}

class RewardsRun : public testing::TestWithParam<Front> {
 protected:
  void SetUp() override {
    if (GetParam().window && !window_run::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    data = BinaryRunner::FreshDataDir();
    Set("tutorialStepReached", "int", "31");
  }
  void Set(const char* key, const char* type, const char* value) {
    ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", key, type, value}).exitCode, 0) << key;
  }
  std::string data;
};
}  // namespace

TEST_P(RewardsRun, APrizeWaveReachedInABattleIsCollectedDoubledOnce) {
  Set("Gem", "int", "20");
  BinaryResult run = RunAt(GetParam(), data, ScriptPath("wave_prize_doubled.txt"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err.substr(0, 3000);
  std::vector<nlohmann::json> dumps = Dumps(run.out);
  ASSERT_EQ(dumps.size(), 2u) << run.out;
  const double battleGold = dumps[0]["gold"].get<double>();
  EXPECT_DOUBLE_EQ(dumps[1]["gold"].get<double>(), battleGold + 120) << "wave 3's 60 gold, twice";
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "15");
  EXPECT_EQ(std::stod(BinaryRunner::PrefsGet(data, "Gold")), battleGold + 120);
  EXPECT_NE(BinaryRunner::PrefsGet(data, "world_1_CollectedPrizesNum"), "<missing>");
}

TEST_P(RewardsRun, TwoHoursAtHomeFillHalfTheIdleBar) {
  BinaryResult run = RunAt(GetParam(), data, ScriptPath("idle_reward_half.txt"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err.substr(0, 3000);
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "5");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Crystals"), "15");
  EXPECT_GT(std::stod(BinaryRunner::PrefsGet(data, "Gold")), 0);
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "LastTimeResourcesStarted").size(), std::string("yyyy/MM/dd HH:mm:ss").size());
}

INSTANTIATE_TEST_SUITE_P(Fronts, RewardsRun, testing::ValuesIn(window_run::kFronts),
                         [](const testing::TestParamInfo<Front>& info) { return std::string(info.param.name); });
