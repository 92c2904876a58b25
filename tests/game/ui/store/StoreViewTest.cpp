// The store on the real scene: free gems for a watched advertisement and the 4-hour wall-clock wait
// (its boundary, a clock set back, a damaged stored start), the store tab's marker, the lucky chest
// paying once, and the battle held while the store is open over it.

#include <gtest/gtest.h>

#include "../HomeFixture.h"
#include "engine/Clock.h"
#include "engine/services/AdService.h"
#include "game/core/DateTimeText.h"
#include "game/services/AdsControl.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battleend/AdView.h"
#include "game/ui/battleend/RewardView.h"
#include "game/ui/store/FreeGemsTimer.h"
#include "game/ui/store/StoreView.h"

namespace {

class StoreViewTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    engine::AdService::Reset();
    engine::Clock::SetUtc(At(2026, 3, 1, 10, 0, 0));
  }
  void TearDown() override {
    HomeFixture::TearDown();
    engine::AdService::Reset();
  }

  // A returning player with gems and the stored start of the wait ("" leaves it unset).
  void StartStore(int gems, const std::string& storedStart) {
    engine::Prefs::SetInt("Gem", gems);
    if (!storedStart.empty()) engine::Prefs::SetString(FreeGemsTimer::kKey, storedStart);
    Start({{5}, 31, false, false, 0});
  }
  void OpenStore() {
    tabs()->ChooseStore();
    Seconds(0.3f);
  }
  void WaitForAds() {
    for (int i = 0; i < 600 && !(AdsControl::instance && engine::AdService::IsLoaded(AdsControl::instance->rewardedUnitId)); ++i)
      Frames(1);
    ASSERT_TRUE(engine::AdService::IsLoaded(AdsControl::instance->rewardedUnitId)) << "the rewarded unit never loaded";
  }
  StoreView* store() const { return ui->storeView; }
  bool Active(const std::string& path) const {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  bool TabMarker() const { return Active("storeTab/StoreButtonNotificationController/notification"); }
  bool FreeGemsButton() const { return Active("StoreView/getFreeGemsBtn"); }
  static std::string Stored() { return engine::Prefs::GetString(FreeGemsTimer::kKey, ""); }
};

}  // namespace

TEST_F(StoreViewTest, AWatchedAdvertisementPaysFiveGemsOnceAndASkippedOneNothing) {
  StartStore(3, "2026/02/01 00:00:00");
  WaitForAds();
  OpenStore();
  ASSERT_TRUE(FreeGemsButton());
  EXPECT_TRUE(TabMarker());

  ASSERT_TRUE(Tap("StoreView/getFreeGemsBtn"));
  Seconds(0.5f);
  ASSERT_TRUE(Tap("adSkipBtn"));
  Seconds(1.5f);
  EXPECT_EQ(gm->currentGem, 3) << "a skipped advertisement pays nothing";
  EXPECT_TRUE(FreeGemsButton());

  ASSERT_TRUE(Tap("StoreView/getFreeGemsBtn"));
  Seconds(7);  // watched to the end, and the gems' count-up
  EXPECT_EQ(gm->currentGem, 8);
  EXPECT_EQ(engine::Prefs::GetInt("Gem", 0), 8);
  const std::string started = Stored();
  EXPECT_EQ(started.substr(0, 14), "2026/03/01 10:") << started;
  EXPECT_FALSE(FreeGemsButton());
  EXPECT_TRUE(Active("StoreView/retriveTimerTxt"));
  Frames(2);
  EXPECT_FALSE(TabMarker()) << "the marker goes with the gems at once";

  // The reward arriving again (a second completion) during the wait pays nothing.
  store()->GetFreeGemsCB();
  Seconds(1.5f);
  EXPECT_EQ(gm->currentGem, 8);
  EXPECT_EQ(Stored(), started);
}

TEST_F(StoreViewTest, TheWaitEndsExactlyFourHoursAfterTheClaimAndRunsOnWhileClosed) {
  // Claimed at 10:00:00 in an earlier run.
  StartStore(0, "2026/03/01 10:00:00");
  OpenStore();
  EXPECT_EQ(TextOf("StoreView/retriveTimerTxt"), "04:00:00");
  EXPECT_FALSE(FreeGemsButton());

  store()->HideView();
  engine::Clock::SetUtc(At(2026, 3, 1, 13, 59, 59));
  Frames(90);
  EXPECT_FALSE(TabMarker());
  OpenStore();
  EXPECT_EQ(TextOf("StoreView/retriveTimerTxt"), "00:00:01");
  EXPECT_FALSE(FreeGemsButton());
  EXPECT_FALSE(Active("StoreView/freeGemsNotification"));

  engine::Clock::SetUtc(At(2026, 3, 1, 14, 0, 0));
  Frames(2);
  EXPECT_TRUE(FreeGemsButton());
  EXPECT_FALSE(Active("StoreView/retriveTimerTxt"));
  EXPECT_TRUE(Active("StoreView/freeGemsNotification"));
  EXPECT_TRUE(TabMarker());
}

TEST_F(StoreViewTest, StoredStartsTheGameCouldNotHaveWritten) {
  struct Case {
    const char* what;
    std::string stored;
    bool ready;
    const char* shown;  // the countdown when waiting
  };
  const std::vector<Case> cases = {
      // The clock was set back a day: the wait starts again now, never longer than 4 hours.
      {"a start in the future", "2026/03/02 10:00:00", false, "04:00:00"},
      {"a damaged start", "yesterday-ish", true, ""},
      {"a start long ago", "2020/01/01 00:00:00", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene.reset();
    StartStore(0, c.stored);
    OpenStore();
    EXPECT_EQ(FreeGemsButton(), c.ready);
    EXPECT_EQ(TabMarker(), c.ready);
    if (!c.ready) {
      EXPECT_EQ(TextOf("StoreView/retriveTimerTxt"), c.shown);
      EXPECT_EQ(Stored(), "2026/03/01 10:00:00") << "the future start is replaced by now";
    }
    EXPECT_LE(FreeGemsTimer::SecondsLeftNow(), 14400.0);
    EXPECT_GE(FreeGemsTimer::SecondsLeftNow(), 0.0);
  }
}

TEST_F(StoreViewTest, AFirstLaunchStartsTheFirstWait) {
  StartStore(0, "");
  EXPECT_EQ(Stored(), "2026/03/01 10:00:00");
  EXPECT_FALSE(TabMarker());
  OpenStore();
  EXPECT_FALSE(FreeGemsButton());
  EXPECT_EQ(TextOf("StoreView/retriveTimerTxt"), "04:00:00");
}

TEST_F(StoreViewTest, TheLuckyChestTakesTwentyGemsOnceAndItsPopUpPaysOnce) {
  StartStore(45, "2026/03/01 10:00:00");
  OpenStore();
  const float gold = gm->currentGold;
  ASSERT_TRUE(Tap("StoreView/openChestBtn"));
  // A quick second tap: the store is already on its way out, and the chest's own guard holds too.
  Tap("StoreView/openChestBtn");
  store()->OpenChest();
  Frames(1);
  EXPECT_EQ(gm->currentGem, 25);
  RewardView* reward = ui->rewardView;
  Seconds(0.3f);
  ASSERT_TRUE(reward->IsShown());
  EXPECT_FALSE(store()->IsShown()) << "at home the pop-up takes the store's place";
  reward->Claim();
  reward->Claim();
  Seconds(1.5f);
  EXPECT_EQ(gm->currentGem, 25 + reward->bonusGemTotal);
  EXPECT_FLOAT_EQ(gm->currentGold, gold + static_cast<float>(reward->bonusCoinTotal));
  EXPECT_TRUE(home()->IsShown()) << "the claim goes on to the home tab";

  // 19 gems: nothing is taken and the player is told.
  scene.reset();
  StartStore(19, "2026/03/01 10:00:00");
  OpenStore();
  ASSERT_TRUE(Tap("StoreView/openChestBtn"));
  Seconds(0.3f);
  EXPECT_EQ(gm->currentGem, 19);
  EXPECT_FALSE(ui->rewardView->IsShown());
  EXPECT_EQ(Toast::Last(), "Not enough gems!");
}

TEST_F(StoreViewTest, AChestBoughtButNotClaimedWhenTheGameStopsIsOfferedAgainOnTheNextStart) {
  StartStore(45, "2026/03/01 10:00:00");
  OpenStore();
  ASSERT_TRUE(Tap("StoreView/openChestBtn"));
  Seconds(0.3f);
  ASSERT_TRUE(ui->rewardView->IsShown());
  EXPECT_EQ(engine::Prefs::GetInt("Gem", 0), 25);
  EXPECT_TRUE(RewardView::Owed()) << "the chest is stored with its price";

  // Stopped before the claim: the next start offers the same chest, and it pays once.
  scene.reset();
  Start({{5}, 31, false, false, 0});
  Seconds(0.3f);
  ASSERT_TRUE(ui->rewardView->IsShown());
  const float gold = gm->currentGold;
  ui->rewardView->Claim();
  Seconds(1.5f);
  EXPECT_EQ(gm->currentGem, 25 + ui->rewardView->bonusGemTotal);
  EXPECT_FLOAT_EQ(gm->currentGold, gold + static_cast<float>(ui->rewardView->bonusCoinTotal));
  EXPECT_FALSE(RewardView::Owed());

  scene.reset();
  Start({{5}, 31, false, false, 0});
  Seconds(0.3f);
  EXPECT_FALSE(ui->rewardView->IsShown()) << "a claimed chest is not offered again";
}

TEST_F(StoreViewTest, OverABattleTheStoreHoldsItAndTheChestKeepsItHeld) {
  StartStore(40, "2026/03/01 10:00:00");
  home()->GoBattle();
  Seconds(1);
  ASSERT_EQ(gm->currentState, GAME_STATE::PLAYING);
  ASSERT_TRUE(Tap("GameView/storeButtonIngame"));
  Seconds(0.3f);
  EXPECT_TRUE(store()->IsShown());
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  EXPECT_TRUE(Active("StoreView/closeBtn"));
  EXPECT_FALSE(Active("HomeView/settingsButton"));

  ASSERT_TRUE(Tap("StoreView/openChestBtn"));
  Seconds(0.3f);
  ui->rewardView->Claim();
  Seconds(0.5f);
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING) << "the pop-up's claim leaves the battle held";
  EXPECT_TRUE(ui->gameView->IsShown());
  EXPECT_FALSE(home()->IsShown());

  ASSERT_TRUE(Tap("StoreView/closeBtn"));
  Seconds(0.3f);
  EXPECT_FALSE(store()->IsShown());
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
}
