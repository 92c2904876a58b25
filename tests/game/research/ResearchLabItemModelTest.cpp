#include "game/research/ResearchLabItemModel.h"

#include <gtest/gtest.h>

#include "ResearchLabFixture.h"
#include "engine/prefs/Prefs.h"

namespace {

class ResearchLabItemModelTest : public ResearchLabTest {};

// Attack items grow by the attack form (one more triangular step than the health form); every
// price uses start + base * L + multi * L(L-1)/2; durations index "upgradeTime" by level, times
// the item's multiplier, keeping the last duration for later levels.
TEST_F(ResearchLabItemModelTest, ValuePriceAndDurationFollowTheLevel) {
  struct Case {
    const char* name;
    int level;
    double current, next;
    float price, minutes;
  };
  const Case cases[] = {
      {"ATK", 0, 10, 12.5, 100, 60},       // attack form, timeMulti 2
      {"ATK", 3, 19, 23, 175, 240},        // 10 + 6 + 6 * 0.5; next 10 + 8 + 10 * 0.5
      {"HP", 0, 10, 12, 100, 30},          // health form, no timeMulti: 1
      {"HP", 3, 17.5, 21, 175, 120},       // 10 + 6 + 3 * 0.5; next 10 + 8 + 6 * 0.5
      {"HP", 7, 34.5, 40, 345, 150},       // level 7 of a 5-element list takes the fifth
      {"COIN_BONUS", 2, 0.15f, 0.2f, 60, 45},  // values given as text; timeMulti "0.5"
  };
  // The stored level is read when the lab loads, so every case launches the game again.
  for (const Case& c : cases) {
    engine::Prefs::SetInt(std::string("LAB_") + c.name, c.level);
    Launch();
    const ResearchLabItemModel& item = Item(c.name);
    SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(c.level));
    EXPECT_EQ(item.researchItemLevel, c.level);
    EXPECT_NEAR(item.currentValue, c.current, 1e-6);
    EXPECT_NEAR(item.nextValue, c.next, 1e-6);
    EXPECT_FLOAT_EQ(item.researchItemCrystalsCost, c.price);
    EXPECT_FLOAT_EQ(item.researchItemTime, c.minutes);
    EXPECT_FLOAT_EQ(lab->getTimeForResearch(c.name), c.minutes);
  }
}

// A next value exactly at the cap can still be bought; past it the item is complete, and a cap of
// 0 means the item never completes.
TEST_F(ResearchLabItemModelTest, CapMarksTheItemComplete) {
  struct Case {
    const char* name;  // CRIT_PER: 0.25 per level, cap 0.5; REGEN: cap 0.49; COIN_BONUS: no cap
    int level;
    bool complete;
  };
  for (Case c : {Case{"CRIT_PER", 1, false}, Case{"CRIT_PER", 2, true}, Case{"REGEN", 1, true},
                 Case{"REGEN", 0, false}, Case{"COIN_BONUS", 1000, false}}) {
    engine::Prefs::SetInt(std::string("LAB_") + c.name, c.level);
    Launch();
    const ResearchLabItemModel& item = Item(c.name);
    EXPECT_EQ(item.IsComplete(), c.complete) << c.name << " level " << c.level;
    EXPECT_EQ(item.nextValue == -1, c.complete) << c.name << " level " << c.level;
    EXPECT_GT(item.researchItemCrystalsCost, 0) << "the price is still computed";
  }
}

TEST_F(ResearchLabItemModelTest, DamagedStoredLevelReadsAsZero) {
  engine::Prefs::SetInt("LAB_HP", -4);
  engine::Prefs::SetString("LAB_ATK", "three");
  Launch();
  EXPECT_EQ(Item("HP").researchItemLevel, 0);
  EXPECT_EQ(Item("ATK").researchItemLevel, 0);
  EXPECT_DOUBLE_EQ(Item("HP").currentValue, 10);
}

}  // namespace
