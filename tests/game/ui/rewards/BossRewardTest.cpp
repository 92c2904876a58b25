// The boss reward pays once: for the offer on screen, whatever else asks for or ends the ad.

#include <gtest/gtest.h>

#include "../battleend/BattleEndFixture.h"

namespace {
class BossRewardTest : public BattleEndFixture {
 protected:
  RewardBossPopUpController* popUp() const { return gameView()->rewardBossPopUpControllerInst; }
};
}  // namespace

TEST_F(BossRewardTest, TwoQuickTapsPayOnceAndAnOfferGoneBeforeTheAdEndsPaysNothing) {
  Start();
  StartBattle();
  gm->lastWave_Gold_Won = 7;
  EnemyGenerator::instance->bossKilled.Emit();
  Seconds(0.5f);  // the offer pops in
  ASSERT_TRUE(Tap("RewardBossPopUpController/watchAdBtn"));
  ASSERT_TRUE(Tap("RewardBossPopUpController/watchAdBtn"));
  Frames(1);
  WatchAdToTheEnd();
  EXPECT_FLOAT_EQ(gm->goldInGame, 35);
  EXPECT_FALSE(popUp()->IsShown());

  // The next boss: its offer closes (the countdown, the way home) while the ad still plays.
  Frames(engine::AdService::kLoadFrames + 5);
  EnemyGenerator::instance->bossKilled.Emit();
  Seconds(0.5f);
  ASSERT_TRUE(Tap("RewardBossPopUpController/watchAdBtn"));
  Frames(1);
  popUp()->hidePopUp();
  WatchAdToTheEnd();
  EXPECT_FLOAT_EQ(gm->goldInGame, 35) << "no offer on screen, nothing to pay";
}
