// The shipped card file: every card the game reads by name exists and every card is reachable,
// drawable and balanced within the ranges the battle rules can take.

#include "game/cards/CardsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "CardsFixture.h"

namespace {

class CardsContentTest : public CardsFixture {
 protected:
  CardsData& LoadShipped() {
    engine::Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
    engine::Log::ClearRecent();
    return Load();
  }
};

TEST_F(CardsContentTest, DefinesEveryCardTheGameReads) {
  CardsData& data = LoadShipped();
  EXPECT_EQ(engine::Log::Recent().find("CardsData:"), std::string::npos) << engine::Log::Recent();
  for (const char* name : {"ATK", "ATK_SPEED", "HP", "REGEN", "CRIT_PER", "DEAD_HIT", "DAMAGE_RETURN", "MISSILE_DAMAGE",
                           "BOMB_RANGE", "DISCOUNT", "COIN_BONUS", "GOLD_BONUS", "SPAWN_FAST", "SPAWN_SLOW", "SLOW",
                           "BOMB_SLOW", "DEAD_EXPLODE", "SAT_TRAIL", "STACK_DAMAGE", "SHIELD_EXPLODE", "SAT_BOSS",
                           "MISSILE_DOUBLE_SHOT"})
    EXPECT_NE(data.GetCardItemData(name), nullptr) << "JSON/cardsJSONData defines no card \"" << name << '"';
}

TEST_F(CardsContentTest, EveryCardSitsInExactlyOneDropLevel) {
  CardsData& data = LoadShipped();
  std::map<std::string, int> listed;
  for (const CardDropLevel& level : data.GetCardDropLevels())
    for (const std::string& name : level.attSet) ++listed[name];
  for (const CardItemModel& card : data.cardItemsList)
    EXPECT_EQ(listed[card.cardItemName], 1) << "card \"" << card.cardItemName << '"';
  // The tutorial chest's cards come from the first level, which must be drawable from the start.
  const std::vector<std::string>& first = data.GetCardDropLevels().at(0).attSet;
  for (const char* name : {"ATK", "HP"}) EXPECT_NE(std::find(first.begin(), first.end(), name), first.end()) << name;
  EXPECT_TRUE(data.HasDrawableCards());
  // Each further level needs more points than the one before and has a price.
  const std::vector<CardDropLevel>& levels = data.GetCardDropLevels();
  for (size_t i = 1; i < levels.size(); ++i) {
    EXPECT_GT(levels[i].unlockPoint, levels[i - 1].unlockPoint) << "drop level " << i;
    EXPECT_GT(levels[i].unlockGems, 0) << "drop level " << i;
  }
}

TEST_F(CardsContentTest, RulesAndValuesFitTheGame) {
  CardsData& data = LoadShipped();
  EXPECT_GE(data.GetStartSlot(), 1);
  EXPECT_GT(data.maxCardsSlots, data.GetStartSlot());
  EXPECT_GE(data.currentSetsUnlocked, 2);  // the card screen offers two sets
  EXPECT_GE(data.GetMaxLevel(), 2);
  EXPECT_GE(data.GetQuantityForMerge(), 1);
  EXPECT_GT(data.GetLevelUpGemPrice(), 0);
  EXPECT_GT(data.GetOpen1Price(), 0);
  EXPECT_GT(data.GetOpen5Price(), data.GetOpen1Price());
  EXPECT_LT(data.GetOpen5Price(), 5 * data.GetOpen1Price());  // the big chest is the better deal
  for (int slots = data.GetStartSlot(); slots < data.maxCardsSlots; ++slots)
    EXPECT_GT(data.GetUnlockSlotPrice(slots), 0) << "slot " << slots + 1 << " has no price";
  // Rarer cards drop less often.
  using T = CardItemModel::TYPE;
  EXPECT_GT(data.GetCardSpinRate(T::COMMON), data.GetCardSpinRate(T::RARE));
  EXPECT_GT(data.GetCardSpinRate(T::RARE), data.GetCardSpinRate(T::EPIC));
  EXPECT_GT(data.GetCardSpinRate(T::EPIC), data.GetCardSpinRate(T::LEGENDARY));
  EXPECT_GT(data.GetCardSpinRate(T::LEGENDARY), 0);

  // Values grow with every level, and the ones the battle uses as (1 - value) or as a chance stay
  // below 1 even at the highest level; the boss bonus multiplies damage, so it must exceed 1.
  for (CardItemModel& card : data.cardItemsList) {
    EXPECT_GT(card.GetCardSpawnRatio(), 0) << card.cardItemName;
    double previous = -1;
    for (int level = 1; level <= data.GetMaxLevel(); ++level) {
      card.cardCurrentLevel = level;
      card.RefreshValue();
      EXPECT_TRUE(std::isfinite(card.currentValue)) << card.cardItemName;
      EXPECT_GT(card.currentValue, previous) << card.cardItemName << " level " << level;
      previous = card.currentValue;
    }
    EXPECT_EQ(card.nextValue, -1) << card.cardItemName;
  }
  for (const char* name : {"SLOW", "BOMB_SLOW", "SPAWN_FAST", "DISCOUNT", "MISSILE_DOUBLE_SHOT"})
    EXPECT_LT(data.GetCardItemData(name)->currentValue, 1) << name << " at the highest level";
  EXPECT_GT(data.GetCardItemData("SAT_BOSS")->startValue, 1);
  // Flat per-wave bonuses pay at least one whole coin or gold from the first level.
  for (const char* name : {"COIN_BONUS", "GOLD_BONUS", "STACK_DAMAGE"})
    EXPECT_GE(data.GetCardItemData(name)->startValue, 1) << name;
}

}  // namespace
