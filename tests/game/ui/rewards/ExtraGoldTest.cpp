// The extra-gold period: a watched advertisement starts 25 minutes in which both extra-gold buttons
// show the time left; it survives a restart, ends on time, and a clock set back cannot stretch it.

#include <gtest/gtest.h>

#include "RewardsFixture.h"
#include "game/core/DateTimeText.h"

TEST(ExtraGoldPeriod, EndsAtExactlyTwentyFiveMinutes) {
  const engine::UtcTime at = DateTimeText::Parse("2024/05/01 12:00:00").value();
  auto plus = [at](int seconds) { return at + std::chrono::seconds(seconds); };
  struct Case {
    engine::UtcTime now;
    int left;
  };
  const Case cases[] = {
      {at, 1500},
      {plus(1), 1499},
      {plus(24 * 60 + 59), 1},                               // 12:24:59: one second to go
      {plus(24 * 60 + 59) + std::chrono::milliseconds(500), 1},  // a running period never reads 0
      {plus(25 * 60), 0},                                    // 12:25:00: over
      {plus(86400), 0},
      {plus(-600), 1500},  // before its start: the whole period, never more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateTimeText::Format(c.now));
    EXPECT_EQ(ExtraGoldPeriod::SecondsLeft(at, c.now), c.left);
    EXPECT_EQ(ExtraGoldPeriod::IsRunning(at, c.now), c.left > 0);
  }
}

class ExtraGoldTest : public RewardsFixture {
 protected:
  bool PopUpShown() const { return Shown(ui->battleBonusGoldPopUpInst); }
  bool Active(const std::string& path) const {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
};

TEST_F(ExtraGoldTest, AWatchedAdvertisementStartsThePeriodBothButtonsShowAndARestartKeeps) {
  StartPlayer({.bestWaves = {5, 0, 0, 0, 0, 0}});
  EXPECT_EQ(TextOf("HomeView/extraGoldBtn/extraGoldTxt"), "EXTRA GOLD");
  EXPECT_TRUE(Active("HomeView/extraGoldBtn/notificationObj"));
  EXPECT_FALSE(Active("HomeView/extraGoldBtn/extraGoldTimer"));

  ASSERT_TRUE(Tap("HomeView/extraGoldBtn"));
  Frames(1);
  ASSERT_TRUE(PopUpShown());
  EXPECT_EQ(TextOf("BattleBonusGoldPopUpController/watchAdInfoTxt"), "+10% ALL BATTLE GOLD FOR 25 MIN");
  EXPECT_TRUE(Active("BattleBonusGoldPopUpController/watchAdClickedBtn"));
  ASSERT_TRUE(Tap("BattleBonusGoldPopUpController/watchAdClickedBtn"));
  Frames(1);
  SkipAd();
  EXPECT_EQ(ExtraGoldPeriod::SecondsLeft(*gm), 0) << "a skipped advertisement starts nothing";
  ASSERT_TRUE(Tap("BattleBonusGoldPopUpController/watchAdClickedBtn"));
  Frames(1);
  WatchAdToTheEnd();
  EXPECT_EQ(ExtraGoldPeriod::SecondsLeft(*gm), 1500);
  EXPECT_EQ(engine::Prefs::GetString(ExtraGoldPeriod::kStoredKey, ""), DateTimeText::Format(engine::Clock::UtcNow()));
  EXPECT_FALSE(Active("BattleBonusGoldPopUpController/watchAdClickedBtn"));
  EXPECT_EQ(TextOf("BattleBonusGoldPopUpController/boostedGoldInfoTxt"), "+10% ALL BATTLE GOLD FOR:");
  EXPECT_EQ(TextOf("BattleBonusGoldPopUpController/boostedGoldTimerTxt"), "00:25:00");
  ASSERT_TRUE(Tap("BattleBonusGoldPopUpController/closePopUpBtn"));
  Frames(1);
  EXPECT_FALSE(PopUpShown());
  EXPECT_FALSE(Active("HomeView/extraGoldBtn/extraGoldTxt"));
  EXPECT_FALSE(Active("HomeView/extraGoldBtn/notificationObj"));
  EXPECT_EQ(TextOf("HomeView/extraGoldBtn/extraGoldTimerTxt"), "00:25:00");

  // Ten minutes later, after a restart, in a battle.
  scene.reset();
  engine::Clock::Advance(600);
  Start({{5, 0, 0, 0, 0, 0}, 31, true, true, 0});
  ASSERT_TRUE(Tap("battleButton"));
  Seconds(0.5f);
  EXPECT_EQ(TextOf("GameView/extraGoldBtn/extraGoldTxt"), "+10%");
  EXPECT_EQ(TextOf("GameView/extraGoldBtn/extraGoldTimerTxt"), "00:15:00");
  EXPECT_FALSE(Active("GameView/extraGoldBtn/notificationObj"));
}

TEST_F(ExtraGoldTest, ThePeriodEndsOnTimeAndTheButtonsTurnBack) {
  StartPlayer({.extraGoldStartedMinutesAgo = 24});
  EXPECT_EQ(TextOf("HomeView/extraGoldBtn/extraGoldTimerTxt"), "00:01:00");
  engine::Clock::Advance(59);
  Frames(1);
  EXPECT_EQ(TextOf("HomeView/extraGoldBtn/extraGoldTimerTxt"), "00:00:01");
  EXPECT_TRUE(Active("HomeView/extraGoldBtn/extraGoldTimer"));
  engine::Clock::Advance(1);
  Frames(1);
  EXPECT_FALSE(Active("HomeView/extraGoldBtn/extraGoldTimer"));
  EXPECT_TRUE(Active("HomeView/extraGoldBtn/extraGoldTxt"));
  EXPECT_TRUE(Active("HomeView/extraGoldBtn/notificationObj"));
  EXPECT_EQ(ExtraGoldPeriod::SecondsLeft(*gm), 0);
}

TEST_F(ExtraGoldTest, OpenedOverABattleItHoldsTheBattleUntilClosed) {
  StartPlayer({.bestWaves = {5, 0, 0, 0, 0, 0}});
  ASSERT_TRUE(Tap("battleButton"));
  Seconds(0.5f);
  ASSERT_EQ(gm->currentState, GAME_STATE::PLAYING);
  ASSERT_TRUE(Tap("GameView/extraGoldBtn"));
  Frames(1);
  EXPECT_TRUE(PopUpShown());
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  EXPECT_EQ(TextOf("GameView/extraGoldBtn/extraGoldTxt"), "EXTRA GOLD");
  ASSERT_TRUE(Tap("BattleBonusGoldPopUpController/closePopUpBtn"));
  Frames(1);
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
}

// A stored start in the future (a clock set back) runs from now: never longer than the period,
// never a negative time left. An unreadable one is no period at all.
TEST_F(ExtraGoldTest, AStartInTheFutureOrDamagedNeverStretchesThePeriod) {
  StoredValues::SetDateTime(ExtraGoldPeriod::kStoredKey, engine::Clock::UtcNow() + std::chrono::hours(48));
  StartPlayer({});
  EXPECT_EQ(ExtraGoldPeriod::SecondsLeft(*gm), 1500);
  EXPECT_EQ(engine::Prefs::GetString(ExtraGoldPeriod::kStoredKey, ""), DateTimeText::Format(engine::Clock::UtcNow()));
  engine::Clock::Advance(1500);
  EXPECT_EQ(ExtraGoldPeriod::SecondsLeft(*gm), 0);

  scene.reset();
  engine::Prefs::SetString(ExtraGoldPeriod::kStoredKey, "2024/13/45 99:00:00");
  Start({{0, 0, 0, 0, 0, 0}, 31, true, true, 0});
  EXPECT_EQ(ExtraGoldPeriod::SecondsLeft(*gm), 0);
  EXPECT_EQ(TextOf("HomeView/extraGoldBtn/extraGoldTxt"), "EXTRA GOLD");
}

// The offer's badge sits on the corner away from the caption: on the battle screen the caption is
// over the button's top, where the badge hid a letter of it.
TEST_F(ExtraGoldTest, TheBadgeLeavesTheCaptionClear) {
  StartPlayer({.bestWaves = {5, 0, 0, 0, 0, 0}});
  auto rect = [this](const std::string& path) {
    engine::GameObject* o = Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? engine::RectTransform::Of(o)->ScreenRect() : engine::Rect{};
  };
  auto apart = [](const engine::Rect& a, const engine::Rect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
  };
  for (const char* button : {"HomeView/extraGoldBtn", "GameView/extraGoldBtn"}) {
    SCOPED_TRACE(button);
    if (std::string(button).starts_with("GameView")) {
      ASSERT_TRUE(Tap("battleButton"));
      Seconds(0.5f);
    }
    ASSERT_TRUE(Active(std::string(button) + "/notificationObj"));
    EXPECT_TRUE(apart(rect(std::string(button) + "/notificationObj"), rect(std::string(button) + "/labels/extraGoldTxt")));
  }
}
