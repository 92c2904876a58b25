// The idle reward: the home bar fills over four hours of wall-clock time, also while the game is
// closed, and a claim pays gold, gems and crystals in proportion, twice after a watched
// advertisement, then starts the bar again.

#include <gtest/gtest.h>

#include "RewardsFixture.h"
#include "game/core/Common.h"
#include "game/core/DateTimeText.h"
#include "game/core/NumberFormat.h"

namespace {
constexpr double kHour = 3600;
}

TEST(IdleReward, FillAndAmountsFollowTheTimeSinceTheStart) {
  const engine::UtcTime start = DateTimeText::Parse("2024/05/01 12:00:00").value();
  struct Case {
    double seconds;
    float filled;
    IdleReward::Amounts pays;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 0}},
      {2 * kHour, 7200, {500, 5, 15}},        // half of each full amount
      {3599, 3599, {249, 2, 7}},              // truncated, never rounded up
      {4 * kHour, 14400, {1000, 10, 30}},     // full
      {5 * kHour, 14400, {1000, 10, 30}},     // never more than full
      {-3 * kHour, 0, {0, 0, 0}},             // a clock set back before the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const auto now = start + std::chrono::milliseconds(static_cast<long long>(c.seconds * 1000));
    const float filled = IdleReward::FilledSeconds(start, now);
    EXPECT_FLOAT_EQ(filled, c.filled);
    EXPECT_EQ(IdleReward::AmountsFor(filled, 1000), c.pays);
  }
}

class IdleRewardTest : public RewardsFixture {
 protected:
  float FullGold() const { return gm->CalculateGoldOffer(Common::HOME_TIMER_GOLD_ATTACK_COUNTER); }
  std::string StoredStart() const { return engine::Prefs::GetString(IdleReward::kStartKey, ""); }
  std::string Now() const { return DateTimeText::Format(engine::Clock::UtcNow()); }
  bool PopUpShown() const { return Shown(ui->homeTimerMultiplierPopUpInst); }
};

TEST_F(IdleRewardTest, ClaimingTwoHoursAfterTheLastClaimPaysHalfAndStartsAgain) {
  StartPlayer({.bestWaves = {5, 0, 0, 0, 0, 0}, .idleStartedHoursAgo = 2});
  ASSERT_GT(FullGold(), 1);
  const int halfGold = static_cast<int>(FullGold() * 0.5f);
  EXPECT_FLOAT_EQ(bar()->Fill(), 0.5f);
  EXPECT_EQ(TextOf("HomeView/goldTxt"), NumberFormat::Amount(halfGold));
  EXPECT_EQ(TextOf("HomeView/gemsTxt"), "5");
  EXPECT_EQ(TextOf("HomeView/crystalsTxt"), "15");
  EXPECT_EQ(TextOf("HomeView/rwTimerTxt"), "02:00:00");

  ASSERT_TRUE(Tap("HomeView/claimRWBtn"));
  Frames(1);
  ASSERT_TRUE(PopUpShown());
  EXPECT_EQ(TextOf("TimeRewardHomeMenuPopUpController/gemRewardTxt"), "5");
  EXPECT_EQ(TextOf("TimeRewardHomeMenuPopUpController/crystalRewardTxt"), "15");
  EXPECT_EQ(TextOf("TimeRewardHomeMenuPopUpController/goldRewardTxt"), NumberFormat::Amount(halfGold));
  ASSERT_TRUE(Tap("TimeRewardHomeMenuPopUpController/claimRewardNormalBtn"));
  Settle();
  EXPECT_FALSE(PopUpShown());
  EXPECT_EQ(gm->currentGem, 5);
  EXPECT_EQ(gm->currentCrystal, 15);
  EXPECT_FLOAT_EQ(gm->currentGold, static_cast<float>(halfGold));
  EXPECT_EQ(StoredStart(), Now()) << "the bar starts again now, and the store says so";
  EXPECT_FLOAT_EQ(bar()->Fill(), 0);
  EXPECT_EQ(TextOf("HomeView/gemsTxt"), "0");
}

TEST_F(IdleRewardTest, ABarThatFillsWhileHomeIsOpenPaysTheFullAmounts) {
  StartPlayer({.idleStartedHoursAgo = 4 - 30.0 / kHour});  // 30 s short of full
  EXPECT_EQ(TextOf("HomeView/rwTimerTxt"), "00:00:30");
  EXPECT_FALSE(bar()->isFull);
  Seconds(1);
  ClockForward(30);
  Frames(1);
  EXPECT_TRUE(bar()->isFull);
  EXPECT_EQ(TextOf("HomeView/rwTimerTxt"), "FULL");
  EXPECT_EQ(TextOf("HomeView/claimTxt"), "Your reward is ready!");
  EXPECT_TRUE(bar()->claimHint->activeSelf());
  EXPECT_EQ(bar()->CurrentAmounts(), (IdleReward::Amounts{static_cast<int>(FullGold()), 10, 30}));
  bar()->ClaimHomeTimerReward(false);
  Settle();
  EXPECT_EQ(gm->currentCrystal, 30);
  EXPECT_FALSE(bar()->isFull);
  Frames(1);
  EXPECT_EQ(bar()->claimTxt->text, "");
  EXPECT_FALSE(bar()->claimHint->activeSelf());

  // Closed for five hours: full, not more.
  scene.reset();
  ClockForward(5 * kHour);
  Start({{0, 0, 0, 0, 0, 0}, 31, true, true, 0});
  EXPECT_TRUE(bar()->isFull);
  EXPECT_EQ(bar()->CurrentAmounts().gems, 10);
}

TEST_F(IdleRewardTest, TheDoubledClaimPaysTwiceOnlyAfterACompletedAdvertisement) {
  StartPlayer({.idleStartedHoursAgo = 2});
  ASSERT_TRUE(Tap("HomeView/claimRWBtn"));
  Frames(1);
  ASSERT_TRUE(Tap("TimeRewardHomeMenuPopUpController/claimRewardDoubleBtn"));
  Frames(1);
  SkipAd();
  EXPECT_TRUE(PopUpShown()) << "a skipped advertisement leaves the offer as it was";
  EXPECT_EQ(gm->currentGem, 0);
  ASSERT_TRUE(Tap("TimeRewardHomeMenuPopUpController/claimRewardDoubleBtn"));
  Frames(1);
  const IdleReward::Amounts shown = bar()->CurrentAmounts();
  WatchAdToTheEnd();
  Settle();
  EXPECT_FALSE(PopUpShown());
  EXPECT_EQ(gm->currentGem, 2 * shown.gems);
  EXPECT_EQ(gm->currentCrystal, 2 * shown.crystals);
  EXPECT_FLOAT_EQ(gm->currentGold, static_cast<float>(2 * shown.gold));
  EXPECT_EQ(gm->currentGem, 10);
}

// A start after now (the clock set back) shows an empty bar with the whole four hours to go, never
// more, and pays nothing; with the clock right again the earned time is there. A start that is
// no date-time at all starts the bar now.
TEST_F(IdleRewardTest, AClockSetBackOrADamagedStartNeverPaysWhatWasNotEarned) {
  StoredValues::SetDateTime(IdleReward::kStartKey, engine::Clock::UtcNow() + std::chrono::hours(1));
  StartPlayer({});
  EXPECT_FLOAT_EQ(bar()->Fill(), 0);
  EXPECT_EQ(TextOf("HomeView/rwTimerTxt"), "04:00:00");
  EXPECT_EQ(bar()->CurrentAmounts(), IdleReward::Amounts{});
  ClockForward(3 * kHour);
  Frames(1);
  EXPECT_FLOAT_EQ(bar()->Fill(), 0.5f) << "two hours past the stored start";

  scene.reset();
  engine::Prefs::SetString(IdleReward::kStartKey, "yesterday at noon");
  Start({{0, 0, 0, 0, 0, 0}, 31, true, true, 0});
  EXPECT_FLOAT_EQ(bar()->Fill(), 0);
  EXPECT_FALSE(bar()->isFull);
  ASSERT_TRUE(Tap("HomeView/claimRWBtn"));
  Frames(1);
  ASSERT_TRUE(Tap("TimeRewardHomeMenuPopUpController/claimRewardNormalBtn"));
  Settle();
  EXPECT_EQ(gm->currentGem, 0);
  EXPECT_EQ(StoredStart(), Now()) << "the claim of nothing stored a readable start";
}

TEST_F(IdleRewardTest, AFirstStartFillsFromThenAndTheSaveKeepsIt) {
  StartPlayer({});
  EXPECT_EQ(StoredStart(), "") << "nothing is stored before the game saves";
  ClockForward(kHour);
  Frames(1);
  EXPECT_FLOAT_EQ(bar()->Fill(), 0.25f);
  gm->SaveAllData();
  EXPECT_EQ(StoredStart(), DateTimeText::Format(engine::Clock::UtcNow() - std::chrono::hours(1)));
}
