// The wave prizes on the world tiles: which page of seven waves a tile shows, which cells open the
// collect pop-up, and that a prize pays once, plainly or doubled for gems.

#include <gtest/gtest.h>

#include <stdexcept>

#include "RewardsFixture.h"
#include "game/ui/rewards/WavePrizes.h"

class WavePrizeTest : public RewardsFixture {};

// World 1's prizes stand on every third wave (3, 6, 9, ...), 60, 70 and 90 gold for the first three.
TEST_F(WavePrizeTest, ThePathShowsThePageOfTheFirstPrizeNotYetCollected) {
  struct Case {
    std::vector<int> collected;
    int first;
  };
  const Case cases[] = {{{}, 1}, {{3}, 1}, {{3, 6}, 8}, {{3, 6, 9, 12}, 15}, {{6}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("first page start " + std::to_string(c.first));
    TearDown();
    SetUp();
    StartPlayer({.bestWaves = {20, 0, 0, 0, 0, 0}, .collectedInWorld1 = c.collected});
    std::vector<int> page;
    for (int v = c.first; v < c.first + 7; ++v) page.push_back(v);
    EXPECT_EQ(PathOf(0), page);
  }
  EXPECT_EQ(WavePrizes::PageStart(7), 1);
  EXPECT_EQ(WavePrizes::PageStart(9), 8);
  EXPECT_EQ(WavePrizes::PageStart(15), 15);
}

TEST_F(WavePrizeTest, CellsShowReachedPrizeAndCollectedAndLockedWorldsHaveNoPath) {
  StartPlayer({.bestWaves = {4, 0, 0, 0, 0, 0}, .collectedInWorld1 = {3}});
  WavePrizeCellController* three = Cell(0, 3);
  WavePrizeCellController* six = Cell(0, 6);
  WavePrizeCellController* five = Cell(0, 5);
  ASSERT_TRUE(three && six && five);
  EXPECT_TRUE(three->completedLevelBackground->enabled());
  EXPECT_FALSE(three->prizeAvailableObject->activeSelf());
  EXPECT_TRUE(three->collectedObject->activeSelf());
  EXPECT_FALSE(six->completedLevelBackground->enabled()) << "wave 6 is not reached with a best of 4";
  EXPECT_TRUE(six->prizeAvailableObject->activeSelf());
  EXPECT_FALSE(five->prizeAvailableObject->activeSelf()) << "no prize on wave 5";
  EXPECT_TRUE(PathOf(1).empty() || !tile(1)->waveRewardsHolder->activeSelf()) << "world 2 is locked";
  EXPECT_FALSE(tile(1)->waveRewardsHolder->activeSelf());
}

TEST_F(WavePrizeTest, OnlyAReachedPrizeOpensThePopUp) {
  StartPlayer({.bestWaves = {4, 0, 0, 0, 0, 0}});
  for (const int wave : {6, 5}) {
    ASSERT_TRUE(Tap(CellPath(0, wave)));
    Frames(1);
    EXPECT_FALSE(PrizePopUpShown()) << "wave " << wave;
  }
  ASSERT_TRUE(Tap(CellPath(0, 3)));
  Frames(1);
  ASSERT_TRUE(PrizePopUpShown());
  EXPECT_EQ(TextOf("WavesRewardsPopUpController/prizeTxt"), "60");
  EXPECT_EQ(TextOf("WavesRewardsPopUpController/doubledPrizeTxt"), "120");
  EXPECT_EQ(TextOf("WavesRewardsPopUpController/diamondsTxt"), "USE 5");
  EXPECT_EQ(TextOf("WavesRewardsPopUpController/titleTxt"), "Wave 3 prize");
  ASSERT_TRUE(Tap("WavesRewardsPopUpController/closePopUpBtn"));
  Frames(1);
  EXPECT_FALSE(PrizePopUpShown());
  EXPECT_FLOAT_EQ(gm->currentGold, 0);
}

TEST_F(WavePrizeTest, APrizeCollectedTwicePaysOnce) {
  StartPlayer({.bestWaves = {8, 0, 0, 0, 0, 0}});
  ASSERT_TRUE(Tap(CellPath(0, 3)));
  Frames(1);
  // Two quick taps: the second finds the prize taken (here straight on the controller, as the
  // pop-up already closed under the first).
  prizePopUp()->collectPrize();
  prizePopUp()->collectPrize();
  Settle();
  EXPECT_FLOAT_EQ(gm->currentGold, 60);
  EXPECT_EQ(engine::Prefs::GetFloat("Gold", 0), 60);
  EXPECT_EQ(StoredValues::GetIntArray("world_1_CollectedPrizesNum"), std::vector<int>{3});
  EXPECT_FALSE(PrizePopUpShown());
  EXPECT_TRUE(Cell(0, 3)->collectedObject->activeSelf());
  EXPECT_TRUE(Cell(0, 6)->prizeAvailableObject->activeSelf());

  // The same prize opened again after a restart pays nothing either.
  scene.reset();
  Start({{8, 0, 0, 0, 0, 0}, 31, true, true, 0});
  prizePopUp()->gameObject()->SetActive(true);
  prizePopUp()->createMe(0, 3, tile(0));
  prizePopUp()->collectPrizeWithDiamonds();
  Settle();
  EXPECT_FLOAT_EQ(gm->currentGold, 60);
  EXPECT_FALSE(PrizePopUpShown());
}

TEST_F(WavePrizeTest, TheDoubledPrizeNeedsTheGemsAndMovesThePathOn) {
  StartPlayer({.bestWaves = {9, 0, 0, 0, 0, 0}, .gems = 4, .collectedInWorld1 = {3}});
  ASSERT_TRUE(Tap(CellPath(0, 6)));
  Frames(1);
  ASSERT_TRUE(Tap("WavesRewardsPopUpController/collectPrizeWithDiamondsBtn"));
  Frames(1);
  EXPECT_TRUE(PrizePopUpShown()) << "four gems do not pay a price of five";
  EXPECT_EQ(Toast::Last(), "Not enough gems!");
  EXPECT_EQ(gm->currentGem, 4);
  EXPECT_FALSE(WavePrizes::IsCollected(*gm, 0, 6));

  gm->MoreGems(6);
  ASSERT_TRUE(Tap("WavesRewardsPopUpController/collectPrizeWithDiamondsBtn"));
  Settle();
  EXPECT_FALSE(PrizePopUpShown());
  EXPECT_EQ(gm->currentGem, 5);
  EXPECT_EQ(engine::Prefs::GetInt("Gem", 0), 5);
  EXPECT_FLOAT_EQ(gm->currentGold, 140);
  EXPECT_EQ(StoredValues::GetIntArray("world_1_CollectedPrizesNum"), (std::vector<int>{3, 6}));
  std::vector<int> next{8, 9, 10, 11, 12, 13, 14};
  EXPECT_EQ(PathOf(0), next) << "the first page is done: the path moves on to waves 8-14";
}

// The collected mark and the gold are one commit: a collection stopped at its last write (the
// gold's, after the six lists) leaves the store with neither.
TEST_F(WavePrizeTest, TheCollectedMarkAndItsGoldAreWrittenTogether) {
  StartPlayer({.bestWaves = {8, 0, 0, 0, 0, 0}});
  ASSERT_TRUE(Tap(CellPath(0, 3)));
  Frames(1);
  const int64_t start = engine::Prefs::WriteCount();
  engine::Prefs::SetWriteObserver([start](int64_t n) {
    if (n > start + 6) throw std::runtime_error("stopped");
  });
  EXPECT_THROW(prizePopUp()->collectPrize(), std::runtime_error);
  engine::Prefs::SetWriteObserver({});
  EXPECT_TRUE(StoredValues::GetIntArray("world_1_CollectedPrizesNum").empty());
  EXPECT_EQ(engine::Prefs::GetFloat("Gold", 0), 0);
}

TEST_F(WavePrizeTest, EveryPrizeCollectedLeavesThePathEmpty) {
  std::vector<int> all;
  for (int v = 3; v <= 60; v += 3) all.push_back(v);
  StartPlayer({.bestWaves = {60, 0, 0, 0, 0, 0}, .collectedInWorld1 = all});
  EXPECT_TRUE(PathOf(0).empty());
  EXPECT_FALSE(WavePrizes::FirstUncollected(*gm, 0).has_value());
}
