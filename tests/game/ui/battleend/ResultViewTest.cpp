// The result screen: what it records, the bonuses it adds, the multiplier wheel and the claims.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "BattleEndFixture.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "game/research/ResearchLabData.h"

namespace {

using Zone = FinishGameWheelMultiplierType;

class ResultViewTest : public BattleEndFixture {
 protected:
  // A battle that ends at wave index `wave` (every wave: -1) with the given tallies; the result
  // screen is open.
  void EndBattle(int wave, float gold, int gems = 0, bool won = false) {
    StartBattle();
    // The wave count is one past the last wave index, which stands for having cleared them all.
    EnemyGenerator::instance->currentWave = wave < 0 ? EnemyGenerator::instance->WaveCount() : wave;
    gm->goldInGame = gold;
    gm->gemsInGame = gems;
    if (won) {
      // A win is staged by setting the state and emitting the signal, without playing the waves. A
      // defeat goes through the turret's real fall and the second's wait before the screen opens.
      gm->currentState = GAME_STATE::WIN;
      EnemyGenerator::instance->allWavesCleared.Emit();
      Frames(1);
    } else {
      gm->alreadyRevived = true;  // no revive on offer: straight to the result
      DieAndWaitForScreen();
    }
    ASSERT_TRUE(result()->IsShown());
  }

  // Lets the arrow swing until it is well inside the zone, then stops it there.
  void StopOn(Zone zone) {
    // The wait is capped at 600 frames, ten seconds, so an arrow that never gets there fails the
    // test instead of hanging it. Stopping within 4 degrees of the middle keeps the result away
    // from the borders between zones.
    const FinishGameMultiplierWheelObjectController* target = ZoneOf(zone);
    ASSERT_NE(target, nullptr);
    const float middle = (target->startAngle + target->endAngle) / 2;
    for (int i = 0; i < 600 && std::abs(result()->arrowAngle - middle) > 4; ++i) Frames(1);
    ASSERT_LE(std::abs(result()->arrowAngle - middle), 4);
    ASSERT_TRUE(Tap("ResultView/multiplyWithAdClickedBtn"));
  }

  const FinishGameMultiplierWheelObjectController* ZoneOf(Zone type) const {
    for (auto* zone : result()->wheelZones)
      if (zone->multiplierType == type) return zone;
    return nullptr;
  }

  // The zone under the arrow's tip as drawn on screen.
  const FinishGameMultiplierWheelObjectController* ZoneUnderTip() const {
    // Works the zone out from screen geometry alone, as a check on what the wheel reports. Screen
    // y grows downwards, so atan2(dx, -dy) gives 0 degrees straight up and positive angles to the
    // right: a tip 100 right of and 100 above the centre is at 45. The tip must also lie between
    // the zone's inner and outer radius, otherwise the result is null.
    engine::Rect tip = engine::RectTransform::Of(result()->arrowParts.back()->gameObject())->ScreenRect();
    for (auto* zone : result()->wheelZones) {
      engine::Vector2 c = zone->WheelCentre();
      const float dx = tip.x + tip.w / 2 - c.x, dy = tip.y + tip.h / 2 - c.y;
      const float angle = std::atan2(dx, -dy) * 180 / std::numbers::pi_v<float>;
      const float radius = std::sqrt(dx * dx + dy * dy);
      if (zone->Touches(angle) && radius >= zone->innerRadius && radius <= zone->outerRadius) return zone;
    }
    return nullptr;
  }

  // Lets the given time pass and returns the gold held then; the expected figure is the caller's.
  float ExpectedGoldAfter(float seconds) {
    Seconds(seconds);
    return gm->currentGold;
  }
};

}  // namespace

TEST_F(ResultViewTest, RecordsTheBestWaveOfTheWorld) {
  struct Case {
    int stored, reached, best;
  };
  // The higher of the stored and the reached wave is kept: 10 then 12 gives 12, while 12 then 5
  // stays 12. The list holds one entry per world, and the 3 belongs to the second, which these
  // battles do not touch.
  for (Case c : {Case{10, 12, 12}, Case{12, 5, 12}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.reached);
    Restart({.bestWaves = {c.stored, 3}});
    EndBattle(c.reached, 0);
    EXPECT_EQ(gm->bestWaveList[0], c.best);
    EXPECT_EQ(StoredValues::GetIntArray("BestWaveList").at(0), c.best);
    const int waves = EnemyGenerator::instance->WaveCount();
    EXPECT_EQ(TextOf("ResultView/waveProgressTxt"), std::to_string(c.reached) + "/" + std::to_string(waves));
    EXPECT_EQ(TextOf("ResultView/bestWaveTxt"), "Best wave: " + std::to_string(c.best));
    EXPECT_EQ(TextOf("ResultView/info_currentWaveTxt"), "Wave " + std::to_string(c.reached));
    EXPECT_EQ(TextOf("ResultView/info_currentWorldTxt"), "World 1");
  }
}

TEST_F(ResultViewTest, AWinOpensTheNextWorldButNotPastTheLast) {
  struct Case {
    int world, after;
  };
  // World indices start at 0 and 5 is the last, so winning there leaves the index as it is.
  for (Case c : {Case{0, 1}, Case{5, 5}}) {
    SCOPED_TRACE(c.world);
    Restart({.world = c.world});
    EndBattle(-1, 0, 0, true);
    EXPECT_EQ(gm->currentWorld, c.after);
    EXPECT_EQ(engine::Prefs::GetInt("World", -1), c.after);
  }
  // A defeat stays in its world.
  Restart({.world = 2});
  EndBattle(4, 0);
  EXPECT_EQ(gm->currentWorld, 2);
}

TEST_F(ResultViewTest, ResearchAndExtraGoldBonusesThenTheNormalClaim) {
  Start();
  // The bonuses are set before the battle ends because the result screen applies them as it opens.
  // 100 gold grow by 25% to 125, and the extra gold is a tenth of that, 12.5, paid as 12 while its
  // 25 minutes still run. The claim then adds 125, which makes 137.
  ResearchLabData::instance->getResearchItemByName("GOLD_BONUS")->currentValue = 0.25;
  gm->goldMultiplier_fromAD_timeActivated = engine::Clock::UtcNow() - std::chrono::minutes(24);
  EndBattle(3, 100, 4);
  EXPECT_FLOAT_EQ(gm->goldInGame, 125) << "100 with a 25% research bonus";
  EXPECT_EQ(TextOf("ResultView/goldValueTxt"), "125");
  EXPECT_EQ(TextOf("ResultView/bonusGoldFromAdTxt"), "+12") << "12.5 rounds half to even";
  EXPECT_FLOAT_EQ(ExpectedGoldAfter(1.1f), 12) << "the extra gold is paid at once";

  ASSERT_TRUE(Tap("ResultView/claimBtn"));
  result()->Claim();  // a second tap that still reaches the button
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(gm->currentGold, 137);
  EXPECT_EQ(gm->currentGem, 4);
  EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
  EXPECT_FALSE(result()->IsOpen());
}

TEST_F(ResultViewTest, ResearchGoldBonusIsTakenInSinglePrecisionThenRoundedHalfToEven) {
  // 75 x 0.14 is 10.500000000000002 in double precision (11) but exactly 10.5 in single precision,
  // where the battle's gold is held: the bonus is 10.
  Start();
  // Rounding 10.5 to the even 10 gives 85; a calculation in double precision would give 86.
  ResearchLabData::instance->getResearchItemByName("GOLD_BONUS")->currentValue = 0.14;
  EndBattle(3, 75);
  EXPECT_FLOAT_EQ(gm->goldInGame, 85);
}

TEST_F(ResultViewTest, NoExtraGoldOnceTheTwentyFiveMinutesArePast) {
  Start();
  // An age of exactly 25 minutes already counts as expired, so the limit itself is outside the
  // bonus period.
  gm->goldMultiplier_fromAD_timeActivated = engine::Clock::UtcNow() - std::chrono::minutes(25);
  EndBattle(3, 100);
  EXPECT_EQ(TextOf("ResultView/bonusGoldFromAdTxt"), "+0");
  EXPECT_FLOAT_EQ(ExpectedGoldAfter(1.1f), 0);
}

TEST_F(ResultViewTest, TheArrowSwingsOverEveryZoneAndStopsOnTheOneItTouches) {
  Start();
  EndBattle(2, 10);
  std::set<Zone> seen;
  for (int i = 0; i < static_cast<int>(ResultView::kSwingSeconds * 60); ++i) {
    Frames(1);
    seen.insert(FinishGameMultiplierWheelObjectController::lastSelectedMultiplierType);
  }
  EXPECT_EQ(seen.size(), 5u);

  for (uint64_t seed : {1u, 7u, 42u, 2026u}) {
    SCOPED_TRACE(seed);
    // Seeding makes the random wait repeatable, and the trace names the seed of a failing stop.
    engine::Random::InitState(seed);
    Restart();
    EndBattle(2, 10);
    Seconds(0.25f);  // the fade-in
    Frames(engine::Random::Range(0, 400));
    ASSERT_TRUE(Tap("ResultView/multiplyWithAdClickedBtn"));
    const float stoppedAt = result()->arrowAngle;
    Frames(10);
    EXPECT_FLOAT_EQ(result()->arrowAngle, stoppedAt) << "the arrow stays where it stopped";
    const auto* under = ZoneUnderTip();
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(FinishGameMultiplierWheelObjectController::lastSelectedMultiplierType, under->multiplierType);
    EXPECT_EQ(FinishGameMultiplierWheelObjectController::lastZoneCollidedObj, under->gameObject());
  }
}

TEST_F(ResultViewTest, AWatchedAdPaysTheGoldTimesTheZoneOnce) {
  struct Case {
    float gold;
    Zone zone;
    float paid;
  };
  // Products that end in a half are paid as the lower, even number: 5 x 2.5 = 12.5 pays 12 and 125
  // x 2.5 = 312.5 pays 312. Each case restarts over an empty store, so the gold at the end is this
  // payout alone.
  for (Case c : {Case{125, Zone::x1_2, 150}, Case{5, Zone::x2_5, 12}, Case{125, Zone::x2_5, 312}, Case{10, Zone::x4, 40}}) {
    SCOPED_TRACE(c.paid);
    Restart();
    EndBattle(2, c.gold, 3);
    StopOn(c.zone);
    // The ad does not follow the tap directly: the zone's highlight plays first, so it is checked
    // at half a second and the ad a second later.
    Seconds(0.5f);
    auto* zone = ZoneOf(c.zone);
    EXPECT_EQ(zone->multiplierAnimator->currentState(), "Hit") << "the zone lights up";
    Seconds(1);
    ASSERT_TRUE(adView->isPlaying) << "its highlight leads to the ad";
    EXPECT_EQ(ads->currentRWType, AdsControl::REWARD_TYPE::X2GOLD_GAME_OVER);
    WatchAdToTheEnd();
    EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
    // A second reward for the same battle (or a late tap on claim) pays nothing more.
    result()->ClaimX2CB();
    result()->Claim();
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(gm->currentGold, c.paid);
    EXPECT_EQ(gm->currentGem, 3) << "gems are not multiplied";
  }
}

// The rule that a battle pays once must not be triggered by an ad that paid nothing. After the
// first skip the wheel can lead to another ad, and after the second the plain claim still pays the
// full 50.
TEST_F(ResultViewTest, ASkippedAdPaysNothingAndBothButtonsStillWork) {
  Start();
  EndBattle(2, 50);
  StopOn(Zone::x1_2);
  Seconds(1.5f);
  ASSERT_TRUE(adView->isPlaying);
  SkipAd();
  Seconds(1.2f);
  EXPECT_TRUE(result()->IsShown());
  EXPECT_FLOAT_EQ(gm->currentGold, 0);

  // The multiply button asks again...
  ASSERT_TRUE(Tap("ResultView/multiplyWithAdClickedBtn"));
  Seconds(1.5f);
  EXPECT_TRUE(adView->isPlaying);
  SkipAd();
  // ...and the normal claim pays the battle's gold.
  ASSERT_TRUE(Tap("ResultView/claimBtn"));
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(gm->currentGold, 50);
  EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
}

TEST_F(ResultViewTest, EverySecondFinishedBattleShowsAnInterstitial) {
  Start();
  // The three battles share one scene and store, so the count carries over. The saved ShowAds
  // value goes 1, 0, 1, and the interstitial comes when it returns to 0.
  for (int battle = 1; battle <= 3; ++battle) {
    SCOPED_TRACE(battle);
    EndBattle(1, 0);
    Seconds(1.2f);
    const bool expected = battle == 2;
    EXPECT_EQ(adView->isPlaying, expected);
    if (expected) {
      EXPECT_FALSE(adView->rewarded);
      // The ad takes the taps while it is up, so it has to finish before the claim button can be
      // pressed.
      WatchAdToTheEnd();
      EXPECT_EQ(WatchAdsProgress(), 0) << "an interstitial is no watched reward ad";
    }
    EXPECT_EQ(engine::Prefs::GetInt("ShowAds", -1), battle % 2);
    ASSERT_TRUE(Tap("ResultView/claimBtn"));
    Frames(2);
  }
}
