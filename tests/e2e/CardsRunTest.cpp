// A returning player buys a chest, equips a card from it and takes it into a battle: the gems are
// paid once, the collection and the set are stored in their encodings, and the turret is stronger.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BinaryRunner.h"
#include "WindowRunner.h"

using window_run::Front;

class CardsRun : public testing::TestWithParam<Front> {};

TEST_P(CardsRun, AChestPaidOnceGivesACardThatTheBattleUses) {
  if (GetParam().window && !window_run::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  std::string data = BinaryRunner::FreshDataDir();
  auto set = [&data](const char* key, const char* type, const char* value) {
    ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", key, type, value}).exitCode, 0);
  };
  set("tutorialStepReached", "int", "31");
  set("isCardsUnlocked", "int", "1");
  set("Gem", "int", "500");
  // The first attack card is owned already, so the script can equip it whatever the chest draws.
  set("CARD_ATK", "string", "1#.#0");
  BinaryResult run =
      window_run::RunScriptAt(GetParam(), data, std::string(RINGWARDEN_TEST_SCRIPTS) + "/../e2e/scripts/cards_chest_equip.txt");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err.substr(0, 3000);
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "300");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "cardsToDropUnlockPoints"), "5");
  ASSERT_NE(run.out.find('{'), std::string::npos) << "the script's dump is missing:\n" << run.out << run.err.substr(0, 3000);
  auto dump = nlohmann::json::parse(run.out.substr(run.out.find('{')), nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << run.out;
  int drawn = 0;
  for (auto& [name, card] : dump["cards"]["owned"].items()) drawn += card["level"].get<int>() + card["copies"].get<int>();
  EXPECT_EQ(drawn, 1 + 5) << "the owned card and the five drawn";
  EXPECT_GT(dump["turret"]["attack"].get<double>(), 10.0) << "the equipped attack card raises the turret's attack";
  EXPECT_NE(BinaryRunner::PrefsGet(data, "cardsInSet_1"), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Fronts, CardsRun, testing::ValuesIn(window_run::kFronts),
                         [](const testing::TestParamInfo<Front>& info) { return std::string(info.param.name); });
