// The research screen on the real scene: the slot row, starting a research with crystals and its
// refusals, the countdown against the UTC clock, the advertisement that shortens one slot, buying a
// slot with gems, finishing a research (also over a battle, where the turret takes it at once), the
// battle held while the screen is open, the badge and the tab's lock.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ResearchFixture.h"
#include "engine/services/AdService.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/scene/ResearchScene.h"
#include "game/services/AdsControl.h"
#include "game/ui/battleend/AdView.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/research/ResearchHomeButtonNotificationController.h"

namespace {

// Starts a scene with a chosen set of crystals, slots, levels and running researches, then checks
// the drawn slots and rows against the lab's data and the store. Two clocks matter: `Seconds` runs
// frames, while research time follows the UTC clock, which stands still until `ClockForward` moves
// it. A test of the countdown therefore moves the clock first and then runs frames so the screen
// can notice. The helpers press buttons by path, wait for the rewarded unit and read the tab's
// badge.
class ResearchViewTest : public ResearchFixture {
 protected:
  // Tap on a row's or slot's button through its path, as the driver's tap does.
  bool TapIn(const std::string& path) {
    engine::GameObject* o = Find(path);
    if (!o) return false;
    // A button on the object itself wins over one among its children, so the path may name a whole
    // row or the button alone.
    auto* button = o->GetComponent<engine::Button>() ? o->GetComponent<engine::Button>()
                                                      : o->GetComponentInChildren<engine::Button>();
    if (!button) return false;
    engine::Rect r = engine::RectTransform::Of(button->gameObject())->ScreenRect();
    engine::Vector2 at{r.x + r.w / 2, r.y + r.h / 2};
    // True means that a button was found, not that it reacted. Tests that expect a refusal must
    // check balances or stored timers after the tap.
    if (!button->AcceptsPointer()) return true;
    button->OnPointerDown(at);
    button->OnPointerUp(at);
    // Asked again because the press and release handlers may have changed the button's state; a
    // button that no longer accepts the pointer gets no click.
    if (button->AcceptsPointer()) button->OnPointerClick();
    return true;
  }
  // Until the rewarded unit is loaded (a few dozen frames after the scene starts).
  void WaitForAds() {
    // Gives up after 600 frames. The instance is tested first because the unit's id is read
    // through it.
    for (int i = 0; i < 600 && !(AdsControl::instance && engine::AdService::IsLoaded(AdsControl::instance->rewardedUnitId)); ++i)
      Frames(1);
    ASSERT_TRUE(engine::AdService::IsLoaded(AdsControl::instance->rewardedUnitId)) << "the rewarded unit never loaded";
  }
  AdView* Ad() const { return scene->FindObject("AdView", true)->GetComponent<AdView>(); }
  // Gives false for a missing badge object as well as for a hidden one.
  bool BadgeShown() const {
    engine::GameObject* o = Find("researchTab/unlockedHolder/ResearchHomeButtonNotificationController/notification");
    return o && o->activeInHierarchy();
  }
};

}  // namespace

// The row holds the owned slots plus one locked slot that is for sale, so two owned slots make
// three entries. With all five owned the extra entry is gone.
TEST_F(ResearchViewTest, TheSlotRowShowsTheOwnedSlotsAndTheNextOneForGems) {
  StartLab({.slots = 2});
  OpenResearch();
  ASSERT_EQ(view()->researchSlots.size(), 3u);
  for (int n : {1, 2}) {
    ASSERT_NE(Slot(n), nullptr);
    EXPECT_TRUE(Slot(n)->unlockedSlot->activeSelf());
    EXPECT_FALSE(Slot(n)->lockedSlot->activeSelf());
    EXPECT_EQ(Shown(Slot(n)->slotNameTxt_Unlocked), "Slot " + std::to_string(n));
  }
  EXPECT_TRUE(Slot(3)->lockedSlot->activeSelf());
  EXPECT_EQ(Shown(Slot(3)->slotNameTxt_Locked), "Slot 3");
  // The price list is indexed from 0, so entry 2 belongs to the third slot.
  EXPECT_EQ(Shown(Slot(3)->buySlotGemsTxt), std::to_string(lab()->unlockSlotGemPrice[2]));

  // All five owned: no slot left to buy.
  scene.reset();
  // The store is not cleared here, but the slot count is written again before the scene starts,
  // which is all this part depends on.
  StartLab({.slots = 5});
  OpenResearch();
  EXPECT_EQ(view()->researchSlots.size(), 5u);
  EXPECT_EQ(Slot(6), nullptr);
  EXPECT_TRUE(Slot(5)->unlockedSlot->activeSelf());
}

TEST_F(ResearchViewTest, BuyingAResearchTakesItsCrystalsAndFillsAFreeSlot) {
  StartLab({.crystals = 500, .slots = 2});
  OpenResearch();
  ResearchLabItemModel& atk = Item("ATK");
  // Read before the purchase, so the balance checks compare against the price the row offered.
  const int price = static_cast<int>(atk.researchItemCrystalsCost);
  ASSERT_GT(price, 0);
  ASSERT_TRUE(Row("ATK")->ShowsBuyable());

  ASSERT_TRUE(TapIn("ResearchViewController/ResearchItem:ATK"));
  Frames(2);
  EXPECT_EQ(gm->currentCrystal, 500 - price);
  EXPECT_EQ(engine::Prefs::GetInt("Crystals", -1), 500 - price);
  // Each stored timer is the item's name and its start time; the helper keeps only the names.
  EXPECT_EQ(StoredTimerNames(), std::vector<std::string>{"ATK"});
  EXPECT_EQ(atk.researchItemLevel, 0) << "the level rises when the research finishes";
  // The slot shows it, and the row swaps its buy button for the researching marker.
  EXPECT_EQ(Slot(1)->timerForItemName, "ATK");
  EXPECT_EQ(Shown(Slot(1)->researchItemNameTxt), engine::Localization::Get("LAB_ATK"));
  // The full duration, to the second: the UTC clock has not moved since the purchase.
  EXPECT_EQ(Shown(Slot(1)->timerTxt), Quorvik::GlobalVars::minutesToTimer(atk.researchItemTime));
  EXPECT_NE(Find("ResearchViewController/ResearchSlot:1/unlockedSlot/runningSlot"), nullptr);
  EXPECT_EQ(Find("ResearchViewController/ResearchItem:ATK/buyResearchBtn"), nullptr);
  EXPECT_NE(Find("ResearchViewController/ResearchItem:ATK/researchingObj"), nullptr);

  // A second tap on the same item pays nothing more.
  Row("ATK")->BuyResearch();
  EXPECT_EQ(gm->currentCrystal, 500 - price);
  // One of the two slots is still free, so it is the item already running, not a full row, that
  // refuses the second purchase.
  EXPECT_EQ(lab()->GetRunningResearchCount(), 1);
}

TEST_F(ResearchViewTest, TooFewCrystalsOrNoFreeSlotStartsNothing) {
  struct Case {
    const char* what;
    int crystalsBelowPrice;
    std::vector<std::pair<std::string, double>> running;
    const char* notice;
  };
  // Each case leaves one reason to refuse. 1 below the price is a single crystal short with the
  // slot free; -1000 below means 1000 more than the price, so only the slot taken by HP can stop
  // the purchase.
  const Case cases[] = {{"too few crystals", 1, {}, "NOT_ENOUGH_CRYSTALS"},
                        {"every slot busy", -1000, {{"HP", 1}}, "RESEARCH_SLOT_FULL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene.reset();
    // Every case begins with an empty store and a new scene; otherwise the timers of one case
    // would still occupy slots in the next.
    engine::Prefs::DeleteAll();
    StartLab({.slots = 1, .running = c.running});
    // The price comes from the lab's data, which exists only once the scene has started. That is
    // why the crystals are set on the game manager instead of being passed to `StartLab`.
    const int crystals = static_cast<int>(Item("ATK").researchItemCrystalsCost) - c.crystalsBelowPrice;
    gm->currentCrystal = crystals;
    OpenResearch();
    const std::vector<std::string> before = StoredTimerNames();
    ASSERT_TRUE(TapIn("ResearchViewController/ResearchItem:ATK"));
    EXPECT_EQ(Toast::Last(), engine::Localization::Get(c.notice));
    EXPECT_EQ(gm->currentCrystal, crystals);
    EXPECT_EQ(StoredTimerNames(), before);
    EXPECT_FALSE(lab()->IsResearching("ATK"));
  }
}

TEST_F(ResearchViewTest, TheCountdownFollowsTheClockAndTheAdCaptionTheReduction) {
  // ATK at level 4 takes 45 minutes; it started 5 minutes ago.
  StartLab({.levels = {{"ATK", 4}}, .running = {{"ATK", 5}}});
  // All the texts below are worked out from these 45 minutes, so a changed duration stops the test
  // here.
  ASSERT_FLOAT_EQ(Item("ATK").researchItemTime, 45);
  OpenResearch();
  ResearchSlotController* slot = Slot(1);
  EXPECT_EQ(Shown(slot->watchAdToReduceTimerTxt), "-00:20:00") << "half of the 40 minutes left";
  EXPECT_EQ(Shown(slot->timerTxt), "00:40:00");
  // Moving the clock changes the time left; the frames that follow let the slot redraw it.
  ClockForward(1);
  Seconds(1);
  EXPECT_EQ(Shown(slot->timerTxt), "00:39:59");
  // 5 minutes and 1 second of 45 have passed, a fill of about 0.111.
  EXPECT_NEAR(slot->timerFillImage->fillAmount, (5 + 1 / 60.0) / 45, 1e-4);

  // 5:01 plus 31:00 makes 36:01 of 45:00, which leaves the 8:59 shown below. The caption now
  // promises the finish instead of a number of minutes.
  ClockForward(31 * 60);  // 9 minutes left
  Seconds(1);
  EXPECT_EQ(Shown(slot->watchAdToReduceTimerTxt), "FINISH NOW");
  EXPECT_EQ(Shown(slot->timerTxt), "00:08:59");
}

// Minus 60 minutes ago is a start one hour in the future. The elapsed time must be held at zero:
// the timer shows the whole duration, not more, and the fill stays empty.
TEST_F(ResearchViewTest, AClockSetBackNeitherFinishesEarlyNorCountsBelowZero) {
  // The stored start lies an hour ahead of the clock (the device's clock was set back).
  StartLab({.running = {{"HP", -60}}});
  const float total = Item("HP").researchItemTime;
  OpenResearch();
  Seconds(2);
  EXPECT_EQ(Shown(Slot(1)->timerTxt), Quorvik::GlobalVars::minutesToTimer(total));
  EXPECT_FLOAT_EQ(Slot(1)->timerFillImage->fillAmount, 0);
  EXPECT_TRUE(lab()->IsResearching("HP"));
  EXPECT_EQ(Item("HP").researchItemLevel, 0);
}

TEST_F(ResearchViewTest, TheAdvertisementShortensOnlyItsSlotAndOnlyWhenWatched) {
  // Two running researches, 60 minutes each (level 5), 10 minutes in: 50 minutes left.
  StartLab({.slots = 2, .levels = {{"ATK", 5}, {"HP", 5}}, .running = {{"ATK", 10}, {"HP", 10}}});
  WaitForAds();
  OpenResearch();
  // Keeps the raw stored entries, start times included, so even a small shift of either timer
  // would be noticed.
  const std::vector<std::string> before = StoredValues::GetStringArray(ResearchLabData::kTimersKey);

  ASSERT_TRUE(TapIn("ResearchViewController/ResearchSlot:2/watchAdToReduceTimerBtn"));
  Frames(2);
  ASSERT_TRUE(Ad()->isPlaying);
  Seconds(0.3f);
  ASSERT_TRUE(Tap("adSkipBtn"));
  Seconds(1);
  EXPECT_EQ(StoredValues::GetStringArray(ResearchLabData::kTimersKey), before) << "a skipped advertisement pays nothing";

  ASSERT_TRUE(TapIn("ResearchViewController/ResearchSlot:2/watchAdToReduceTimerBtn"));
  Seconds(6);  // watched to the end
  EXPECT_NEAR(lab()->GetRemainingResearchMinutes("HP"), 25, 0.02f) << "half of the 50 minutes left";
  EXPECT_NEAR(lab()->GetRemainingResearchMinutes("ATK"), 50, 0.02f) << "the other slot keeps its time";
  // Slots and stored timers share their order, so entry 0 is ATK in slot 1 and entry 1 is HP in
  // slot 2. The reduction is kept in the stored entry, and only the watched slot's may differ.
  EXPECT_EQ(StoredValues::GetStringArray(ResearchLabData::kTimersKey)[0], before[0]);
  EXPECT_NE(StoredValues::GetStringArray(ResearchLabData::kTimersKey)[1], before[1]);
  // Exactly half of 50 minutes, because watching ran frames but did not move the UTC clock.
  EXPECT_EQ(Shown(Slot(2)->timerTxt), "00:25:00");
}

TEST_F(ResearchViewTest, ASlotIsBoughtOnceForItsGemsAndNeverWithTooFew) {
  StartLab({.gems = 1000, .slots = 1});
  OpenResearch();
  // Read before the purchase: afterwards the same call gives the price of the following slot.
  const int price = lab()->getSlotUnlockCost();
  ASSERT_TRUE(TapIn("ResearchViewController/ResearchSlot:2/buySlotBtn"));
  Frames(1);
  // A quick second tap lands on the next slot's button, which waits a moment.
  ASSERT_TRUE(TapIn("ResearchViewController/ResearchSlot:3/buySlotBtn"));
  Frames(1);
  // Only one price is gone although two taps were made, and the stored count rose by one.
  EXPECT_EQ(gm->currentGem, 1000 - price);
  EXPECT_EQ(engine::Prefs::GetInt(ResearchLabData::kSlotsKey, -1), 2);
  EXPECT_TRUE(Slot(2)->unlockedSlot->activeSelf());
  EXPECT_TRUE(Slot(3)->lockedSlot->activeSelf());
  EXPECT_EQ(Shown(Slot(3)->buySlotGemsTxt), std::to_string(lab()->getSlotUnlockCost()));

  // One gem short of the third slot's price, the closest amount that must still be refused.
  gm->currentGem = lab()->getSlotUnlockCost() - 1;
  // Lets the new button's short wait pass. Without it the tap could be ignored for coming too
  // early and the missing gems would never be tested.
  Seconds(1);
  ASSERT_TRUE(TapIn("ResearchViewController/ResearchSlot:3/buySlotBtn"));
  EXPECT_EQ(Toast::Last(), engine::Localization::Get("NOT_ENOUGH_GEMS"));
  EXPECT_EQ(lab()->currentResearchSlots, 2);
  EXPECT_EQ(gm->currentGem, lab()->getSlotUnlockCost() - 1);
}

// ATK starts at this very moment, so it is still running when the battle begins and can finish
// only when the test moves the clock.
TEST_F(ResearchViewTest, OverABattleItHoldsTheBattleAndAFinishedResearchReachesTheTurret) {
  StartLab({.running = {{"ATK", 0}}});
  home()->GoBattle();
  Seconds(3);
  ASSERT_EQ(gm->currentState, GAME_STATE::PLAYING);
  TurretController* turret = gm->turretController;
  // Taken before the research ends. The test asks only for a higher attack and so does not depend
  // on the size of the bonus.
  const float attack = turret->attack;

  ASSERT_TRUE(Tap("researchButtonIngame"));
  Seconds(0.3f);
  EXPECT_TRUE(view()->IsShown());
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  EXPECT_TRUE(view()->closeBtn->activeSelf());
  EXPECT_EQ(view()->scrollContentRectMask->bottom, 0);
  EXPECT_TRUE(ui->gameView->mainMenuResourcesHolder->activeSelf());
  // Enemy count and turret health are noted with the screen open; five seconds of frames must
  // change neither.
  const int spawned = EnemyGenerator::instance->enemyGenInWave;
  const float hp = turret->HP;
  Seconds(5);
  EXPECT_EQ(EnemyGenerator::instance->enemyGenInWave, spawned) << "nothing spawns while the screen is open";
  EXPECT_EQ(turret->HP, hp);

  // The research ends while the screen is open: the level, the store and the turret at once, and
  // its slot is free again.
  ClockForward(Item("ATK").researchItemTime * 60 + 1);
  // The battle is still held here, so finishing a research must not depend on the battle going on.
  Seconds(1.1f);
  EXPECT_EQ(Item("ATK").researchItemLevel, 1);
  EXPECT_EQ(engine::Prefs::GetInt("LAB_ATK", -1), 1);
  EXPECT_GT(turret->attack, attack);
  // A free slot carries no item name, and its running part is gone from the scene.
  EXPECT_EQ(Slot(1)->timerForItemName, "");
  EXPECT_EQ(Find("ResearchViewController/ResearchSlot:1/unlockedSlot/runningSlot"), nullptr);

  ASSERT_TRUE(Tap("ResearchViewController/closeBtn"));
  Frames(1);
  EXPECT_FALSE(view()->IsShown());
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
  // Closing must bring back the chosen battle speed, not merely set time going again.
  EXPECT_EQ(engine::Time::timeScale, Quorvik::GlobalVars::gameSpeedTimeScale);
  EXPECT_FALSE(ui->gameView->mainMenuResourcesHolder->activeSelf());
}

TEST_F(ResearchViewTest, AtHomeTheListStopsAboveTheTabBarAndThereIsNoCloseButton) {
  StartLab({});
  OpenResearch();
  EXPECT_FALSE(view()->closeBtn->activeSelf());
  // At home the list leaves 130 at the bottom for the tab bar; over a battle, where there is no
  // bar, the same field is 0.
  EXPECT_EQ(view()->scrollContentRectMask->bottom, 130);
  EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
  nlohmann::json views;
  ResearchScene::ViewStates(views);
  EXPECT_EQ(views["ResearchViewController"], true);
  ASSERT_TRUE(Tap("homeTab"));
  Frames(1);
  // Writes into the same object again, so the entry must be overwritten with false and not just
  // left out.
  ResearchScene::ViewStates(views);
  EXPECT_EQ(views["ResearchViewController"], false);
}

// The crystals are plentiful, so only the reached top level can be what refuses the purchase.
TEST_F(ResearchViewTest, AMaxedItemSaysSoAndCannotBeBought) {
  StartLab({.crystals = 100000, .levels = {{"GAME_SPEED", 3}}});
  ASSERT_TRUE(Item("GAME_SPEED").IsComplete());
  OpenResearch();
  ResearchUpgradeItemController* row = Row("GAME_SPEED");
  EXPECT_EQ(Shown(row->researchCrystalsCostTxt), "MAX");
  EXPECT_EQ(Shown(row->researchNextValueTxt), "");
  EXPECT_EQ(Shown(row->researchTimerTxt), "00:00:00");
  EXPECT_TRUE(row->maxLevelObj->activeSelf());
  EXPECT_FALSE(row->ShowsBuyable());
  // Shows only that the row has a button, since `TapIn` also returns true for one that takes no
  // pointer. The two checks below carry the refusal.
  ASSERT_TRUE(TapIn("ResearchViewController/ResearchItem:GAME_SPEED"));
  EXPECT_EQ(gm->currentCrystal, 100000);
  EXPECT_FALSE(lab()->IsResearching("GAME_SPEED"));
}

TEST_F(ResearchViewTest, TheBadgeShowsWhenAResearchCanBeStarted) {
  struct Case {
    const char* what;
    bool unlocked;
    int crystals;
    int slots;
    std::vector<std::pair<std::string, double>> running;
    bool badge;
  };
  // With 1000 crystals the general column's first affordable item is GAME_SPEED; the attack items
  // are affordable too, but the general column decides.
  const Case cases[] = {{"locked research", false, 1000, 2, {}, false},
                        {"affordable and a free slot", true, 1000, 2, {}, true},
                        {"too few crystals", true, 5, 2, {}, false},
                        {"every slot busy", true, 1000, 1, {{"HP", 1}}, false},
                        {"the column's first affordable item researching", true, 1000, 2, {{"GAME_SPEED", 1}}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene.reset();
    engine::Prefs::DeleteAll();
    StartLab({.crystals = c.crystals, .slots = c.slots, .running = c.running, .researchUnlocked = c.unlocked});
    Frames(2);
    // The rule and the drawn badge are checked apart, so a failure tells a wrong decision from a
    // badge that did not follow it. In the last case 1000 crystals and a free slot are not enough,
    // because GAME_SPEED, the deciding item, is already running.
    EXPECT_EQ(ResearchHomeButtonNotificationController::ShouldNotify(), c.badge);
    EXPECT_EQ(BadgeShown(), c.badge);
  }
}

TEST_F(ResearchViewTest, TheLockedTabSaysHowToUnlockItAndTheUnlockedOneOpensTheScreen) {
  StartLab({.researchUnlocked = false});
  EXPECT_TRUE(tabs()->researchLock->activeSelf());
  ASSERT_TRUE(Tap("researchTab"));
  Seconds(0.3f);
  EXPECT_EQ(Toast::Last(), "Play more Battles to Unlock Research!");
  // The refused tap must also leave the player where they were, with the home screen still open.
  EXPECT_FALSE(view()->IsShown());
  EXPECT_TRUE(home()->IsShown());

  gm->isResearchUnlocked = true;  // as a battle's tutorial step does
  // The tab follows the flag within one frame, so unlocking needs no new scene.
  Frames(1);
  EXPECT_FALSE(tabs()->researchLock->activeSelf());
  ASSERT_TRUE(Tap("researchTab"));
  Seconds(0.3f);
  EXPECT_TRUE(view()->IsShown());
  EXPECT_EQ(TextOf("ResearchViewController/researchLabelTxt"), engine::Localization::Get("TAB_LAB"));
}

TEST_F(ResearchViewTest, TheStateDumpListsTheSlotsAndLevels) {
  StartLab({.slots = 2, .levels = {{"HP", 2}}, .running = {{"ATK", 1}}});
  // The research screen is never opened here: the dump has to work from the lab's data alone.
  nlohmann::json d = ResearchScene::Dump();
  EXPECT_EQ(d["slotsOwned"], 2);
  EXPECT_EQ(d["slots"][0]["item"], "ATK");
  // In seconds, while the item's time is in minutes. A research begun one minute ago has its full
  // time less 60 seconds left.
  EXPECT_EQ(d["slots"][0]["remaining"], static_cast<int>(Item("ATK").researchItemTime * 60 - 60));
  EXPECT_EQ(d["slots"][1]["item"], "");
  EXPECT_EQ(d["levels"]["HP"], 2);
}
