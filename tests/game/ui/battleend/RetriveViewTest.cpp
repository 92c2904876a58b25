// The revive screen: its 11-second countdown, the gem and ad revives, and that a battle offers it
// once.

#include <gtest/gtest.h>

#include "BattleEndFixture.h"

namespace {

class RetriveViewTest : public BattleEndFixture {
 protected:
  void DieWithRevives() {
    StartBattle();
    DieAndWaitForScreen();
    ASSERT_TRUE(retrive()->IsShown());
    Seconds(0.3f);  // its fade-in, during which it takes no taps
  }
};

}  // namespace

TEST_F(RetriveViewTest, CountsDownElevenSecondsThenOpensTheResult) {
  Start();
  StartBattle();
  KillTurret();
  // The screen opens a second after the fall; from then on the countdown shows whole seconds left.
  while (!retrive()->IsOpen()) Frames(1);
  EXPECT_FALSE(result()->IsOpen());
  Frames(30);
  EXPECT_EQ(TextOf("RetriveView/timerTxt"), "10");
  Frames(60);
  EXPECT_EQ(TextOf("RetriveView/timerTxt"), "9");
  Frames(9 * 60);
  EXPECT_EQ(TextOf("RetriveView/timerTxt"), "0");
  Frames(658 - 630);
  EXPECT_TRUE(retrive()->IsOpen()) << "still open just before 11 s";
  Frames(4);
  EXPECT_FALSE(retrive()->IsOpen());
  EXPECT_TRUE(result()->IsShown());
  EXPECT_EQ(gm->remainRetrive, 5) << "giving up uses no revive";
  EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
}

TEST_F(RetriveViewTest, GemReviveNeedsFiveGems) {
  struct Case {
    int gems;
    bool revives;
  };
  for (Case c : {Case{5, true}, Case{4, false}}) {
    SCOPED_TRACE(c.gems);
    Restart();
    DieWithRevives();
    SetGems(c.gems);
    Seconds(2);
    const float before = retrive()->timeSinceEnabled;
    ASSERT_TRUE(Tap("RetriveView/gemBtn"));
    Frames(1);
    if (c.revives) {
      EXPECT_FALSE(retrive()->IsOpen());
      EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
      EXPECT_TRUE(gm->alreadyRevived);
      EXPECT_EQ(gm->currentGem, 0);
      EXPECT_EQ(engine::Prefs::GetInt("Gem", -1), 0);
      EXPECT_EQ(gm->remainRetrive, 4);
      EXPECT_EQ(engine::Prefs::GetInt("RemainRetrive", -1), 4);
      EXPECT_GT(gm->turretController->HP, 0);
    } else {
      EXPECT_TRUE(retrive()->IsOpen());
      EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
      EXPECT_EQ(gm->currentGem, 4);
      EXPECT_EQ(gm->remainRetrive, 5);
      Seconds(1);
      EXPECT_GT(retrive()->timeSinceEnabled, before + 0.9f) << "the countdown goes on";
    }
  }
}

TEST_F(RetriveViewTest, AdReviveOnlyForAWatchedAdAndTheCountdownHoldsMeanwhile) {
  Start();
  DieWithRevives();
  Seconds(8);
  ASSERT_TRUE(Tap("RetriveView/rewardBtn"));
  Frames(1);
  ASSERT_TRUE(adView->IsShown());
  const float held = retrive()->timeSinceEnabled;
  Seconds(4);
  EXPECT_FLOAT_EQ(retrive()->timeSinceEnabled, held) << "the ad's time does not count";
  SkipAd();
  EXPECT_FALSE(adView->isPlaying);
  Frames(2);
  EXPECT_TRUE(retrive()->IsOpen()) << "a skipped ad revives nothing";
  EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);

  // The unit reloads after the skip, so the player may try again and watch it through.
  Seconds(1);
  ASSERT_TRUE(Tap("RetriveView/rewardBtn"));
  Frames(1);
  ASSERT_TRUE(adView->isPlaying);
  WatchAdToTheEnd();
  EXPECT_FALSE(retrive()->IsOpen());
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
  EXPECT_EQ(gm->remainRetrive, 4);
  EXPECT_EQ(engine::Prefs::GetInt("RemainRetrive", -1), 4);
  EXPECT_EQ(WatchAdsProgress(), 1);
}

TEST_F(RetriveViewTest, OneReviveABattleThenTheResult) {
  Start({.gems = 10});
  DieWithRevives();
  ASSERT_TRUE(Tap("RetriveView/gemBtn"));
  Frames(2);
  ASSERT_EQ(gm->currentState, GAME_STATE::PLAYING);
  DieAndWaitForScreen();
  EXPECT_FALSE(retrive()->IsOpen());
  EXPECT_TRUE(result()->IsShown());
  // A revive reward arriving now (a late ad) does not bring the battle back.
  retrive()->RetriveByRewardVideoCB();
  EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
  EXPECT_EQ(gm->remainRetrive, 4);
}

TEST_F(RetriveViewTest, NoRevivesLeftGoesStraightToTheResult) {
  engine::Prefs::SetInt("FirstData", 1);
  engine::Prefs::SetInt("RemainRetrive", 0);
  Start();
  StartBattle();
  DieAndWaitForScreen();
  EXPECT_FALSE(retrive()->IsOpen());
  EXPECT_TRUE(result()->IsShown());
}
