// The advert on screen: it ends by itself after its countdown in real seconds, its skip button
// ends it unwatched, and while it plays the battle holds.

#include <gtest/gtest.h>

#include "BattleEndFixture.h"

namespace {
class AdViewTest : public BattleEndFixture {};
}  // namespace

TEST_F(AdViewTest, LeftAloneItCompletesAfterItsCountdownInRealTime) {
  Start();
  // A battle at double speed: the ad holds it and still lasts five real seconds.
  Quorvik::GlobalVars::gameSpeedTimeScale = 2;
  StartBattle();
  ASSERT_EQ(engine::Time::timeScale, 2);
  AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::X4_COIN);
  Frames(1);
  ASSERT_TRUE(adView->IsShown());
  EXPECT_TRUE(adView->rewarded);
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(TextOf("AdView/countdownTxt"), "Reward in 5 s");
  Seconds(1.5f);
  EXPECT_EQ(TextOf("AdView/countdownTxt"), "Reward in 4 s");
  const int waveSpawned = EnemyGenerator::instance->enemyGenInWave;
  Seconds(3.4f);
  EXPECT_TRUE(adView->isPlaying) << "not before five seconds";
  EXPECT_EQ(EnemyGenerator::instance->enemyGenInWave, waveSpawned) << "the battle holds";
  Seconds(0.2f);
  EXPECT_FALSE(adView->isPlaying);
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
  EXPECT_EQ(engine::Time::timeScale, 2);
  Seconds(0.4f);
  EXPECT_FALSE(scene->FindObject("AdView")) << "gone once faded out";
  Seconds(1);
  EXPECT_EQ(gm->currentGem, 7) << "the coin's reward";
  EXPECT_EQ(WatchAdsProgress(), 1);
}

TEST_F(AdViewTest, TheSkipButtonEndsItWithoutTheReward) {
  Start();
  StartBattle();
  AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::X4_COIN);
  Frames(1);
  ASSERT_TRUE(adView->isPlaying);
  SkipAd();
  EXPECT_FALSE(adView->isPlaying);
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING) << "the battle goes on";
  Seconds(2);
  EXPECT_EQ(gm->currentGem, 0);
  EXPECT_EQ(WatchAdsProgress(), 0);
}

TEST_F(AdViewTest, ItCoversTheScreenAndTakesEveryTap) {
  Start();
  auto centre = [this](const std::string& name) {
    engine::Rect r = engine::RectTransform::Of(Find(name))->ScreenRect();
    return engine::Vector2{r.x + r.w / 2, r.y + r.h / 2};
  };
  ASSERT_NE(Find("battleButton"), nullptr);
  const engine::Vector2 battle = centre("battleButton");
  ASSERT_NE(engine::EventSystem::ControlAt(battle), nullptr) << "the home screen's button takes taps before the ad";
  AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::GEMS_REWARD);
  Seconds(0.5f);
  engine::Component* hit = engine::EventSystem::ControlAt(battle);
  bool insideAd = false;
  for (engine::GameObject* o = hit ? hit->gameObject() : nullptr; o; o = o->parent()) insideAd = insideAd || o == adView->gameObject();
  EXPECT_TRUE(hit == nullptr || insideAd) << "the tap reached " << hit->gameObject()->name;
  engine::Component* skip = engine::EventSystem::ControlAt(centre("adSkipBtn"));
  ASSERT_NE(skip, nullptr);
  EXPECT_EQ(skip->gameObject()->name, "adSkipBtn");
}

// A shot already in flight can still fell the turret while an ad holds the battle. The ad's end
// must not start that battle again: it stays over, and its revive screen is the one that shows.
TEST_F(AdViewTest, ATurretFallenDuringTheAdKeepsItsBattleOver) {
  Start();
  StartBattle();
  AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::X4_COIN);
  Frames(1);
  ASSERT_EQ(gm->currentState, GAME_STATE::PAUSING);
  KillTurret();
  ASSERT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
  WatchAdToTheEnd();
  ASSERT_FALSE(adView->isPlaying);
  EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER) << "the ad's end resumed a battle with a dead turret";
  EXPECT_TRUE(retrive()->gameObject()->activeSelf()) << "the revive screen is up";
  const int spawned = EnemyGenerator::instance->enemyGenInWave;
  Seconds(3);
  EXPECT_EQ(EnemyGenerator::instance->enemyGenInWave, spawned) << "no wave runs behind the revive screen";
}
