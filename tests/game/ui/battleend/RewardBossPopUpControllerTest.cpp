// The boss-reward pop-up: its countdown in real seconds, its ad reward, and that the next wave
// waits only while it is open.

#include <gtest/gtest.h>

#include "BattleEndFixture.h"

namespace {

// Runs the boss-reward pop-up inside a started battle by emitting bossKilled directly, so no enemy
// has to die and no kill payout enters the sums unless a test adds one. The tests then let it end
// by countdown, by a watched ad or by going home. The flag gm->bossPopUpRewardIsShown has to fall
// together with the pop-up, because the next wave waits on it.
class RewardBossPopUpControllerTest : public BattleEndFixture {
 protected:
  RewardBossPopUpController* popUp() const { return gameView()->rewardBossPopUpControllerInst; }
  bool CloseShown() const { return popUp()->closeButton->activeSelf(); }
};

}  // namespace

TEST_F(RewardBossPopUpControllerTest, CountsDownInRealSecondsAtDoubleSpeed) {
  Start();
  Quorvik::GlobalVars::gameSpeedTimeScale = 2;
  StartBattle();
  EnemyGenerator::instance->bossKilled.Emit();
  ASSERT_TRUE(popUp()->IsShown());
  EXPECT_TRUE(gm->bossPopUpRewardIsShown);
  EXPECT_FALSE(CloseShown());
  EXPECT_EQ(TextOf("RewardBossPopUpController/timerTxt"), "10s");
  // At game speed 2, scaled time would already have run 2.1 s here and the label would read "8s";
  // "9s" shows that the countdown ignores the scale.
  Seconds(1.05f);
  EXPECT_EQ(TextOf("RewardBossPopUpController/timerTxt"), "9s");
  // The waits add up to 4.85 s and then 5.15 s, one check on each side of the moment the close
  // button appears.
  Seconds(3.8f);
  EXPECT_FALSE(CloseShown()) << "not before five real seconds";
  Seconds(0.3f);
  EXPECT_TRUE(CloseShown());
  // Now 9.85 s and then 10.15 s in total, on each side of the ten-second end.
  Seconds(4.7f);
  EXPECT_TRUE(popUp()->IsShown());
  Seconds(0.3f);
  EXPECT_FALSE(popUp()->IsShown());
  EXPECT_FALSE(gm->bossPopUpRewardIsShown) << "the next wave may come";
  // The counter is back at zero once closed, so the next boss starts from a full countdown.
  EXPECT_EQ(popUp()->secondsPassed, 0);
}

TEST_F(RewardBossPopUpControllerTest, AWatchedAdPaysFiveTimesTheLastWaveAndCloses) {
  Start();
  StartBattle();
  gm->lastWave_Gold_Won = 7;
  // The fraction is dropped before multiplying: 3.6 counts as 3, and 3 * 5 gives the "+15" below,
  // not 18.
  gm->lastWave_Coins_Won = 3.6f;
  gm->goldInGame = 10;
  const float coins = gm->currentCoin;
  EnemyGenerator::instance->bossKilled.Emit();
  EXPECT_EQ(TextOf("RewardBossPopUpController/goldRewardTxt"), "+35");
  EXPECT_EQ(TextOf("RewardBossPopUpController/coinRewardTxt"), "+15");
  Seconds(8);
  ASSERT_TRUE(Tap("RewardBossPopUpController/watchAdBtn"));
  Frames(1);
  ASSERT_TRUE(adView->isPlaying);
  WatchAdToTheEnd();
  EXPECT_FALSE(popUp()->IsShown()) << "closed by its reward, not by its countdown under the ad";
  EXPECT_FALSE(gm->bossPopUpRewardIsShown);
  EXPECT_FLOAT_EQ(gm->goldInGame, 45);
  // Gold is already added when the ad ends (10 + 35 = 45), while the coins are read only after
  // this wait.
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(gm->currentCoin - coins, 15);
}

TEST_F(RewardBossPopUpControllerTest, ASkippedAdLeavesTheOfferAndItsCountdownGoesOn) {
  Start();
  StartBattle();
  gm->lastWave_Gold_Won = 7;
  EnemyGenerator::instance->bossKilled.Emit();
  Seconds(2.05f);
  ASSERT_TRUE(Tap("RewardBossPopUpController/watchAdBtn"));
  Frames(1);
  Seconds(2);
  EXPECT_EQ(popUp()->secondsPassed, 2) << "held while the ad plays";
  SkipAd();
  EXPECT_TRUE(popUp()->IsShown());
  EXPECT_FLOAT_EQ(gm->goldInGame, 0);
  // With the 2 s counted before the ad, this passes ten; the ad's own two seconds add nothing.
  Seconds(8.2f);
  EXPECT_FALSE(popUp()->IsShown());
}

TEST_F(RewardBossPopUpControllerTest, GoingHomeClosesIt) {
  Start();
  StartBattle();
  EnemyGenerator::instance->bossKilled.Emit();
  Frames(2);
  gm->BackToHome();
  EXPECT_FALSE(popUp()->IsShown());
  EXPECT_FALSE(gm->bossPopUpRewardIsShown);
}

// The pop-up opens as the boss dies; the boss's own kill payout lands a moment later. The offer
// must read what the ad then pays, not the tally from before.
TEST_F(RewardBossPopUpControllerTest, TheOfferFollowsTheBossKillRewardThatLandsAfterIt) {
  Start();
  StartBattle();
  gm->lastWave_Gold_Won = 7;
  gm->lastWave_Coins_Won = 3.6f;
  EnemyGenerator::instance->bossKilled.Emit();
  EXPECT_EQ(TextOf("RewardBossPopUpController/goldRewardTxt"), "+35");
  // The tally becomes 7 + 3 = 10 gold and 3.6 + 4 = 7.6 coins, counted as 7, so the offer turns to
  // 50 and 35.
  gm->GenGift(4, 3, {0, 2, 0});  // the boss's kill payout: coins after 0.4 s, gold after 0.9 s
  Seconds(1.2f);
  EXPECT_EQ(TextOf("RewardBossPopUpController/goldRewardTxt"), "+50");
  EXPECT_EQ(TextOf("RewardBossPopUpController/coinRewardTxt"), "+35");
  // Read after the kill payout has landed, so the difference below is the ad's gold alone.
  const float gold = gm->goldInGame;
  ASSERT_TRUE(Tap("RewardBossPopUpController/watchAdBtn"));
  Frames(1);
  WatchAdToTheEnd();
  EXPECT_FLOAT_EQ(gm->goldInGame - gold, 50) << "what the offer said";
}
