// The shipped research file: every item the game reads by name, and numbers a real game can use.

#include <gtest/gtest.h>

#include <string>

#include "ResearchLabFixture.h"

namespace {

class ResearchLabContentTest : public ResearchLabTest {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
    engine::Log::ClearRecent();
    Launch();
  }
};

TEST_F(ResearchLabContentTest, DefinesEveryItemTheGameReads) {
  EXPECT_EQ(engine::Log::Recent().find("research"), std::string::npos) << engine::Log::Recent();
  for (const char* name : {"ATK", "ATK_SPEED", "HP", "REGEN", "CRIT_PER", "ATK_RANGE", "GOLD_DISCOUNT", "GOLD_BONUS",
                           "COIN_BONUS", "START_COIN", "COIN_PER_WAVE", "COIN_PER_50_KILL", "GAME_SPEED"})
    EXPECT_NE(lab->getResearchItemByName(name), nullptr) << name << " is missing from JSON/researchLabData";
  const float rate = lab->getWaveCrystalDoubleRate();
  EXPECT_TRUE(rate > 0 && rate < 1) << rate;
  EXPECT_GE(Item("GAME_SPEED").currentValue, 1) << "the battle speed never drops below 1";
}

// Research takes minutes at first and hours later; prices rise with the level; every item can be
// researched at least once and ends at a cap.
TEST_F(ResearchLabContentTest, LevelsGrowInPriceAndTime) {
  for (auto* column : {&lab->GenerealResearchItems, &lab->AttackResearchItems, &lab->DefenseResearchItems}) {
    for (const auto& owned : *column) {
      ResearchLabItemModel item = *owned;
      SCOPED_TRACE(item.researchItemName);
      item.researchItemLevel = 0;
      item.RefreshValue();
      EXPECT_FALSE(item.IsComplete());
      EXPECT_LE(item.researchItemTime, 10) << "the first level takes minutes";
      EXPECT_GT(item.researchItemTime, 0);
      EXPECT_LE(item.researchItemCrystalsCost, 50) << "the first level costs under half a day of crystals";
      float lastPrice = 0, lastTime = 0;
      double lastValue = item.currentValue;
      while (!item.IsComplete() && item.researchItemLevel < 100) {
        EXPECT_GT(item.researchItemCrystalsCost, lastPrice);
        EXPECT_GE(item.researchItemTime, lastTime);
        EXPECT_GT(item.nextValue, lastValue);
        lastPrice = item.researchItemCrystalsCost;
        lastTime = item.researchItemTime;
        lastValue = item.nextValue;
        ++item.researchItemLevel;
        item.RefreshValue();
      }
      EXPECT_TRUE(item.IsComplete()) << "every item has a highest level";
      EXPECT_GE(item.researchItemLevel, 3);
      EXPECT_LE(lastPrice, 1500) << "no single level costs more than about two weeks of crystals";
      if (item.researchItemLevel >= 8) {
        EXPECT_GE(lastTime, 120) << "long lines end in research of hours";
      }
    }
  }
}

// The tutorial hands out 100 crystals, buys the first general research and then shortens it once
// for free: it must be affordable and short enough to finish right away.
TEST_F(ResearchLabContentTest, TutorialResearchFitsTheTutorial) {
  ASSERT_FALSE(lab->GenerealResearchItems.empty());
  const ResearchLabItemModel& first = *lab->GenerealResearchItems.front();
  EXPECT_LE(first.researchItemCrystalsCost, 100);
  EXPECT_LT(first.researchItemTime, 10);
}

TEST_F(ResearchLabContentTest, EverySlotHasAPrice) {
  EXPECT_GE(lab->startUpgradeSlot, 1);
  EXPECT_GE(lab->maxResearchSlots, lab->startUpgradeSlot);
  int lastPrice = 0;
  for (int owned = lab->startUpgradeSlot; owned < lab->maxResearchSlots; ++owned) {
    ASSERT_LT(static_cast<size_t>(owned), lab->unlockSlotGemPrice.size());
    EXPECT_GT(lab->unlockSlotGemPrice[owned], lastPrice) << "slot " << owned + 1;
    lastPrice = lab->unlockSlotGemPrice[owned];
  }
}

}  // namespace
