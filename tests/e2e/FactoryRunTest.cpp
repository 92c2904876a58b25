// A returning player buys a Factory tier and a permanent level with gold; the store keeps both and
// the next battle's turret is stronger.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BinaryRunner.h"

TEST(FactoryRun, GoldBuysATierAndALevelThatTheNextBattleUses) {
  std::string data = BinaryRunner::FreshDataDir();
  ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", "tutorialStepReached", "int", "31"}).exitCode, 0);
  BinaryResult run = BinaryRunner::Run({"--headless", "--data", data, "--script",
                                        std::string(RINGWARDEN_TEST_SCRIPTS) + "/../e2e/scripts/factory_tier.txt"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err.substr(0, 3000);
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "TurretUnlockAtkLevel"), "1");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "ATK"), "1");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "9674");

  BinaryResult battle = BinaryRunner::Script(data, "frames 5\nkey Space\nframes 5\ndump -\n");
  ASSERT_EQ(battle.exitCode, 0) << battle.err.substr(0, 3000);
  auto dump = nlohmann::json::parse(battle.out.substr(battle.out.find('{')), nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << battle.out;
  EXPECT_GT(dump["turret"]["attack"].get<double>(), 10.0) << "one permanent attack level makes the turret stronger";
}
