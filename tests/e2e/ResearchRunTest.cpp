// A returning player starts a research from the tab bar and lets it finish with the clock; the
// store keeps the level and the crystals paid, no research is left running, and the next battle's
// turret is stronger.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BinaryRunner.h"
#include "WindowRunner.h"

using window_run::Front;

class ResearchRun : public testing::TestWithParam<Front> {};

TEST_P(ResearchRun, AResearchBoughtAndFinishedRaisesTheLevelTheNextBattleUses) {
  if (GetParam().window && !window_run::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  std::string data = BinaryRunner::FreshDataDir();
  for (const auto& [key, value] : {std::pair{"tutorialStepReached", "31"}, {"isResearchUnlocked", "1"}, {"Crystals", "500"}})
    ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", key, "int", value}).exitCode, 0) << key;
  BinaryResult run = window_run::RunScriptAt(
      GetParam(), data, std::string(RINGWARDEN_TEST_SCRIPTS) + "/../e2e/scripts/research_returning_player.txt");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err.substr(0, 3000);
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "LAB_ATK"), "1");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Crystals"), "470");

  BinaryResult battle = BinaryRunner::Script(data, "frames 5\nkey Space\nframes 5\ndump -\n");
  ASSERT_EQ(battle.exitCode, 0) << battle.err.substr(0, 3000);
  auto dump = nlohmann::json::parse(battle.out.substr(battle.out.find('{')), nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << battle.out;
  EXPECT_GT(dump["turret"]["attack"].get<double>(), 10.0) << "the attack research makes the turret stronger";
  EXPECT_EQ(dump["research"]["levels"]["ATK"], 1);
  EXPECT_EQ(dump["research"]["running"], 0) << "the finished research left the stored timers";
}

INSTANTIATE_TEST_SUITE_P(Fronts, ResearchRun, testing::ValuesIn(window_run::kFronts),
                         [](const testing::TestParamInfo<Front>& info) { return std::string(info.param.name); });
