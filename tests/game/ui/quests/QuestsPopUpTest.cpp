// The quests pop-up on the real scene: a daily quest pays its stars once, however fast the taps;
// a chest needs its stars and pays once; an achievement tier pays once, plainly or doubled after
// a watched advertisement; the badge follows what can be claimed at once; and a new UTC day clears
// quests, stars and chests once, also under an open pop-up.

#include <gtest/gtest.h>

#include "QuestsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace {

// Seeds the store through `StartQuests`, taps its way into the pop-up, then compares three places
// that must agree: the drawn cells, the two controllers and the stored values. The helpers here
// reach what the path-based lookups of the fixture do not: whether a claim button would react, the
// doubling pop-up object itself and the advertisement view. Store values have to be seeded before
// the scene starts. Balances need the count-up to end before they are compared, both for a payment
// and for the absence of one.
class QuestsPopUpTest : public QuestsFixture {
 protected:
  // A missing cell, a missing button, a hidden one and a grey one all give false. A negative check
  // therefore means something only for a cell the test has otherwise shown to exist.
  bool ClaimOffered(const std::string& cell) const {
    engine::GameObject* o = Find(cell + "/claimButton");
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    return button && o->activeInHierarchy() && button->interactable;
  }
  // Follows the views' own pointers instead of a path, so a test can still call the pop-up's
  // handlers after a tap has closed it. No link is checked for null, so the scene must have
  // started.
  AchievementsMultiplierPopUpController* Multiplier() const {
    return ui->homeView->AchievementsPopUpControllerInst->achievementsMultiplierPopUpInst;
  }
  AdView* Ad() const { return scene->FindObject("AdView", true)->GetComponent<AdView>(); }
};

}  // namespace

// The stored vector of a daily quest holds its progress in x, 1 in y when the goal is met and 1 in
// z when the reward is collected. {200, 1, 0} is thus a finished quest that still owes its stars.
TEST_F(QuestsPopUpTest, AQuestPaysItsStarsOnceAndAChestNeedsItsStarsAndPaysOnce) {
  StartQuests({.daily = {{"KILL_MONSTERS", {200, 1, 0}}}});
  EXPECT_TRUE(BadgeShown()) << "the day's login waits to be claimed";
  OpenQuests();
  EXPECT_TRUE(Shown("QuestsPopUpController/DailyQuestsPopUpController"));
  EXPECT_FALSE(Shown("QuestsPopUpController/AchievementsPopUpController"));
  // Each quest needs one cell. This is an assertion that ends the test, because the lookups below
  // go by cell name and would fail with less telling messages.
  ASSERT_EQ(daily()->dailyQuestsItemsList.size(), ui->homeView->questsPopUp->GetComponentInChildren<DailyQuestsPopUpController>()->cells.size());
  EXPECT_EQ(TextOf("DailyQuestCell:KILL_MONSTERS/dailyQuestDescriptionTxt"), "Kill 200 enemies");
  EXPECT_EQ(TextOf("DailyQuestCell:KILL_MONSTERS/progressBar/progressTxt"), "Done");
  EXPECT_EQ(TextOf("DailyQuestCell:KILL_BOSSES/progressBar/progressTxt"), "0/3");
  EXPECT_FALSE(ClaimOffered("DailyQuestCell:KILL_BOSSES")) << "not reached: the grey button takes no tap";
  // A goal of one reads in the singular.
  EXPECT_EQ(TextOf("DailyQuestCell:KILL_BOSSES/dailyQuestDescriptionTxt"), "Defeat 3 bosses");
  EXPECT_EQ(TextOf("DailyQuestCell:UPGRADE_CARD/dailyQuestDescriptionTxt"), "Upgrade 1 card");
  EXPECT_EQ(ChestLook(1), "idle");

  // Two taps before the list redraws: the stars come once.
  ASSERT_TRUE(ClaimOffered("DailyQuestCell:LOGIN"));
  ASSERT_TRUE(Tap("DailyQuestCell:LOGIN/claimButton"));
  // The result is not asserted: the button may or may not still take the tap, as long as the stars
  // stay at 10.
  Tap("DailyQuestCell:LOGIN/claimButton");
  // Goes past the button, so the controller itself has to refuse a quest whose reward is already
  // collected.
  daily()->ClaimDailyQuest("LOGIN");
  Frames(1);
  EXPECT_EQ(daily()->CurrentDailyQuestStars, 10);
  // The stars and the collected flag must be in the store right after the claim. If only one were
  // saved, a restart could pay the quest again or lose its stars.
  EXPECT_EQ(engine::Prefs::GetInt(DailyQuestsController::starsKey, 0), 10);
  EXPECT_EQ(StoredValues::GetVector3("DAILY_QUEST_LOGIN").z, 1.0f);
  EXPECT_FALSE(Shown("DailyQuestCell:LOGIN/claimButton"));
  EXPECT_TRUE(Shown("DailyQuestCell:LOGIN/doneMark"));
  EXPECT_EQ(TextOf("DailyQuestCell:LOGIN/progressBar/progressTxt"), "Completed");
  EXPECT_EQ(TextOf("DailyQuestCell:LOGIN/starsRewardTxt"), "Done");

  // 10 of the first chest's 20 stars: a tap shows what it holds and pays nothing.
  const float gold = gm->currentGold;
  // Balances are noted before the first chest tap, so the later checks are differences and do not
  // depend on what the fixture starts with.
  const int gems = gm->currentGem;
  ASSERT_TRUE(Tap("DailyQuestsChest:1"));
  // Gold arrives only when its count-up ends. Without this wait the check for an unchanged balance
  // would pass even if the tap had paid.
  LetCurrenciesArrive();
  EXPECT_TRUE(Shown("DailyQuestsChest:1/chestInfoBubbleObject"));
  EXPECT_EQ(TextOf("DailyQuestsChest:1/chestInfoBubbleObject/goldRewardTxt"), "500");
  EXPECT_EQ(TextOf("DailyQuestsChest:1/chestInfoBubbleObject/needsTxt"), "Opens at 20 stars");
  // `OpenChest` counts chests from 0, while the object names and `ChestLook` count from 1:
  // `OpenChest(0)` is `DailyQuestsChest:1`.
  EXPECT_FALSE(daily()->OpenChest(0)) << "a stray call pays no chest short of its stars";
  EXPECT_EQ(gm->currentGold, gold);
  EXPECT_EQ(ChestLook(1), "idle");

  // The second claim reaches 20 stars: the chest turns claimable at once and opens once.
  ASSERT_TRUE(Tap("DailyQuestCell:KILL_MONSTERS/claimButton"));
  // Login gave 10 stars and this quest gives 10 more, which is exactly the first chest's 20. No
  // frame has run since the tap, so the stars, the chest's look and the badge have to change
  // within the claim itself.
  EXPECT_EQ(daily()->CurrentDailyQuestStars, 20);
  EXPECT_EQ(ChestLook(1), "claimable");
  EXPECT_EQ(ChestLook(2), "idle");
  EXPECT_TRUE(BadgeShown());
  ASSERT_TRUE(Tap("DailyQuestsChest:1"));
  // Comes before the first payment has been credited, so a guard that looked at the balance would
  // be too late. The chest must count as claimed from the first tap on.
  Tap("DailyQuestsChest:1");
  LetCurrenciesArrive();
  EXPECT_EQ(gm->currentGold, gold + 500);
  EXPECT_EQ(gm->currentGem, gems + 5);
  EXPECT_EQ(ChestLook(1), "opened");
  // One flag is stored for each of the five chests, in order, so only the first is true.
  EXPECT_EQ(StoredValues::GetBoolArray(DailyQuestsController::chestsClaimedKey, false, 5),
            (std::vector<bool>{true, false, false, false, false}));
  // Both finished quests are collected, and 20 stars do not reach the second chest.
  EXPECT_FALSE(BadgeShown()) << "nothing else can be claimed";
  ASSERT_TRUE(Tap("DailyQuestsChest:1"));  // opened: shows the bubble again, pays nothing
  LetCurrenciesArrive();
  EXPECT_EQ(gm->currentGold, gold + 500);
}

// For an achievement, x of the stored vector is the tier being worked on, counted from 0, and y is
// the progress. Progress is not used up by a claim, so with 600 kills the achievement is claimable
// again the moment tier 1 is paid.
TEST_F(QuestsPopUpTest, AnAchievementTierPaysOnceEvenWhenTheNextTierIsReachedAtOnce) {
  // 600 kills: tier 1 (100) waits, and tier 2 (500) is reached as soon as tier 1 is claimed.
  StartQuests({.achievements = {{"KILL_MONSTERS", {0, 600, 0}}}});
  OpenAchievements();
  EXPECT_TRUE(Shown("QuestsPopUpController/AchievementsPopUpController"));
  EXPECT_FALSE(Shown("QuestsPopUpController/DailyQuestsPopUpController"));
  EXPECT_EQ(TextOf("AchievementCell:KILL_MONSTERS/achievementDescriptionTxt"), "Kill 100 enemies");
  // The label is the stored level plus one: level 0 reads "Tier 1/6", and after the claim level 1
  // reads "Tier 2/6".
  EXPECT_EQ(TextOf("AchievementCell:KILL_MONSTERS/tierTxt"), "Tier 1/6");
  EXPECT_EQ(TextOf("AchievementCell:KILL_BOSSES/achievementDescriptionTxt"), "Defeat 1 boss");
  EXPECT_TRUE(Shown("AchievementCell:KILL_MONSTERS/rewardsHolder/RewardCell:GOLD"));
  EXPECT_FALSE(ClaimOffered("AchievementCell:KILL_BOSSES"));

  const float gold = gm->currentGold;
  ASSERT_TRUE(Tap("AchievementCell:KILL_MONSTERS/claimButton"));
  Frames(1);
  // The cell's button pays nothing by itself. It opens this pop-up, and the tier is collected only
  // by one of the pop-up's two claim buttons.
  EXPECT_TRUE(Shown("AchievementsMultiplierPopUpController"));
  EXPECT_TRUE(Shown("AchievementsMultiplierPopUpController/goldRewardHolder"));
  EXPECT_FALSE(Shown("AchievementsMultiplierPopUpController/gemRewardHolder"));
  EXPECT_EQ(Multiplier()->goldRewardTxt->text, "500");

  // No frame runs between this tap and the two calls after it. Asking only whether the achievement
  // is claimable would not stop them, since 600 kills already cover tier 2's 500; the pop-up has
  // to remember that its one claim is spent.
  ASSERT_TRUE(Tap("claimRewardNormalBtn"));
  Multiplier()->CollectNormalReward();  // a second tap that reaches the pop-up before it goes
  Multiplier()->CollectDoubleRewardApproved();  // and a stray advertisement reward
  LetCurrenciesArrive();
  EXPECT_EQ(gm->currentGold, gold + 500);
  EXPECT_FALSE(Shown("AchievementsMultiplierPopUpController"));
  EXPECT_EQ(Achievement("KILL_MONSTERS").achievementLevel, 1);
  EXPECT_TRUE(Achievement("KILL_MONSTERS").IsClaimable()) << "tier 2 waits for a claim of its own";
  EXPECT_EQ(StoredValues::GetVector3("ACHIEVEMENT_KILL_MONSTERS").x, 1.0f);
  EXPECT_EQ(TextOf("AchievementCell:KILL_MONSTERS/tierTxt"), "Tier 2/6");
  EXPECT_EQ(TextOf("AchievementCell:KILL_MONSTERS/achievementDescriptionTxt"), "Kill 500 enemies");

  // Closing the pop-up claims nothing.
  ASSERT_TRUE(Tap("AchievementCell:KILL_MONSTERS/claimButton"));
  Frames(1);
  ASSERT_TRUE(Tap("AchievementsMultiplierPopUpController/closePopUpBtn"));
  // Waits as long as a real claim would need, so a payment started by closing would show up in the
  // balance.
  LetCurrenciesArrive();
  EXPECT_EQ(gm->currentGold, gold + 500);
  EXPECT_EQ(Achievement("KILL_MONSTERS").achievementLevel, 1);
}

// Level 5 is the sixth and last tier, so claiming it leaves no next goal to show. The row then has
// to swap its button, progress text and reward cells for the finished look.
TEST_F(QuestsPopUpTest, TheLastTierFinishesTheAchievementAndItsRowSaysSo) {
  // KILL_BOSSES has six tiers; the last one (index 5) is reached.
  StartQuests({.achievements = {{"KILL_BOSSES", {5, 100000, 0}}}});
  OpenAchievements();
  ASSERT_TRUE(Tap("AchievementCell:KILL_BOSSES/claimButton"));
  Frames(1);
  ASSERT_TRUE(Tap("claimRewardNormalBtn"));
  Frames(1);
  EXPECT_TRUE(Achievement("KILL_BOSSES").isAchievementFinished);
  EXPECT_FALSE(Shown("AchievementCell:KILL_BOSSES/claimButton"));
  EXPECT_TRUE(Shown("AchievementCell:KILL_BOSSES/doneMark"));
  EXPECT_EQ(TextOf("AchievementCell:KILL_BOSSES/progressBar/progressTxt"), "Completed");
  EXPECT_EQ(TextOf("AchievementCell:KILL_BOSSES/rewardsTxt"), "Collected");
  EXPECT_EQ(Find("AchievementCell:KILL_BOSSES/rewardsHolder/RewardCell:GEMS"), nullptr);
  // The store held no other achievement progress, so the finished one is the only one that could
  // still report a claim.
  EXPECT_FALSE(achievements()->HasClaimableAchievement());
}

TEST_F(QuestsPopUpTest, ADoubledClaimPaysTwiceOnlyAfterTheAdvertisementIsWatchedToTheEnd) {
  // The first boss tier pays 10 gems.
  StartQuests({.achievements = {{"KILL_BOSSES", {0, 1, 0}}}});
  // The doubled claim needs a loaded rewarded unit, which takes some frames after the scene
  // starts.
  WaitForAds();
  OpenAchievements();
  const int gems = gm->currentGem;
  ASSERT_TRUE(Tap("AchievementCell:KILL_BOSSES/claimButton"));
  Frames(1);
  ASSERT_TRUE(Tap("claimRewardDoubleBtn"));
  Frames(2);
  ASSERT_TRUE(Ad()->isPlaying);
  Seconds(0.3f);
  ASSERT_TRUE(Tap("adSkipBtn"));
  // Longer than the 1 s count-up, so gems paid for the skipped advertisement would have arrived by
  // the next check.
  Seconds(1.5f);
  EXPECT_EQ(gm->currentGem, gems) << "a skipped advertisement pays nothing";
  EXPECT_TRUE(Shown("AchievementsMultiplierPopUpController")) << "and the tier still waits";
  EXPECT_TRUE(Achievement("KILL_BOSSES").IsClaimable());

  ASSERT_TRUE(Tap("claimRewardDoubleBtn"));
  Seconds(6);  // watched to the end
  LetCurrenciesArrive();
  // Twice the tier's 10 gems, credited in total and not on top of a normal claim.
  EXPECT_EQ(gm->currentGem, gems + 20);
  EXPECT_FALSE(Shown("AchievementsMultiplierPopUpController"));
  EXPECT_EQ(Achievement("KILL_BOSSES").achievementLevel, 1);
  // Two advertisements were started but only one was watched to the end, and only that one counts
  // for the quest.
  EXPECT_EQ(Quest("WATCH_ADS").dailyQuestProgress, 1);
}

// Each cause is switched on alone and cleared before the next one, so every change of the badge
// has a single reason. No frames run in between: the badge must be refreshed by the controllers'
// own calls.
TEST_F(QuestsPopUpTest, TheBadgeFollowsWhatCanBeClaimedAtOnce) {
  StartQuests({});
  EXPECT_TRUE(BadgeShown());  // the login
  daily()->ClaimDailyQuest("LOGIN");
  EXPECT_FALSE(BadgeShown()) << "off in the same frame as the claim";
  achievements()->UpdateAchievementProgress("KILL_BOSSES", 1);
  EXPECT_TRUE(BadgeShown()) << "a reached tier";
  // One boss met the first tier but not the second, so collecting leaves nothing claimable.
  achievements()->CollectNormalReward("KILL_BOSSES");
  EXPECT_FALSE(BadgeShown());
  daily()->UpdateDailyQuestStars(10);  // 20 stars: the first chest
  EXPECT_TRUE(BadgeShown());
  daily()->OpenChest(0);
  EXPECT_FALSE(BadgeShown());
  daily()->UpdateDailyQuestProgress("FINISH_BATTLE", 3);
  EXPECT_TRUE(BadgeShown());
}

// The seeded day began at 08:00 and the clock stands two seconds before midnight. With 30 stars
// stored, the login claim makes 40, so the reset has stars, a chest flag, a collected quest and a
// half-done one to clear.
TEST_F(QuestsPopUpTest, ANewUtcDayClearsEverythingOnceWhileTheGameRunsWithThePopUpOpen) {
  StartQuests({.now = "2024/03/10 23:59:58",
               .periodStart = "2024/03/10 08:00:00",
               .daily = {{"KILL_MONSTERS", {200, 1, 1}}, {"KILL_BOSSES", {2, 0, 0}}},
               .stars = 30,
               .chests = {true, false, false, false, false}});
  OpenQuests();
  ASSERT_TRUE(Tap("DailyQuestCell:LOGIN/claimButton"));
  EXPECT_EQ(daily()->CurrentDailyQuestStars, 40);
  EXPECT_EQ(TextOf("DailyQuestsPopUpController/dailyQuestsTimeLeftTxt"), "New quests in 00:00:02");

  engine::Clock::Advance(1);  // 23:59:59: still today
  Frames(1);
  EXPECT_EQ(daily()->CurrentDailyQuestStars, 40);
  EXPECT_EQ(ChestLook(1), "opened");

  engine::Clock::Advance(1.5);  // 00:00:00.5
  Frames(1);
  EXPECT_EQ(daily()->CurrentDailyQuestStars, 0);
  EXPECT_EQ(daily()->DailyQuestChestsClaimed, std::vector<bool>(5, false));
  // The reset removes the keys instead of storing zeros.
  EXPECT_FALSE(engine::Prefs::HasKey(DailyQuestsController::chestsClaimedKey));
  EXPECT_FALSE(engine::Prefs::HasKey(DailyQuestsController::starsKey));
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 0);
  EXPECT_FALSE(Quest("KILL_MONSTERS").isQuestRewardCollected);
  EXPECT_EQ(Quest("KILL_BOSSES").dailyQuestProgress, 0);
  EXPECT_TRUE(Quest("LOGIN").IsClaimable()) << "the player is in the game: the new day's login counts";
  // The new period is stamped with the moment the reset was noticed, cut to whole seconds:
  // 00:00:00.5 becomes 00:00:00.
  EXPECT_EQ(engine::Prefs::GetString(DailyQuestsController::startTimeKey), "2024/03/11 00:00:00");
  // The open pop-up shows the new day at once.
  EXPECT_EQ(ChestLook(1), "idle");
  EXPECT_TRUE(ClaimOffered("DailyQuestCell:LOGIN"));
  EXPECT_EQ(TextOf("DailyQuestCell:KILL_MONSTERS/progressBar/progressTxt"), "0/200");
  Frames(1);
  // 23:59:59.5 remain and the text drops the fraction. The countdown gets one more frame than the
  // cells before it is read.
  EXPECT_EQ(TextOf("DailyQuestsPopUpController/dailyQuestsTimeLeftTxt"), "New quests in 23:59:59");

  // Once: the rest of the day keeps what is reported, also with the clock set back.
  daily()->UpdateDailyQuestProgress("KILL_MONSTERS", 5);
  Seconds(2);
  // The clock now lies before the stored period start, on another date. A reset that only compared
  // dates for being different would wipe the 5 kills here.
  engine::Clock::SetUtc(*DateTimeText::Parse("2024/03/10 22:00:00"));
  Frames(2);
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 5);
  EXPECT_EQ(engine::Prefs::GetString(DailyQuestsController::startTimeKey), "2024/03/11 00:00:00");
  EXPECT_GT(daily()->GetSecondsUntilReset(), 0);

  // A game closed over the next midnight finds the day cleared at its start.
  scene.reset();
  // The clock moves while no scene exists, so the next start has to find the change of day from
  // the stored stamp alone.
  engine::Clock::SetUtc(*DateTimeText::Parse("2024/03/12 09:00:00"));
  // Builds directly over the store the last scene left, without seeding anything.
  BuildScene();
  scene->Begin();
  Frames(2);
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 0);
  // The stamp is the time of the start, 09:00, not the midnight that was missed.
  EXPECT_EQ(engine::Prefs::GetString(DailyQuestsController::startTimeKey), "2024/03/12 09:00:00");
}

TEST_F(QuestsPopUpTest, TheTabsSwitchAndClosingOrLeavingHomeClosesThePopUp) {
  StartQuests({});
  OpenQuests();
  EXPECT_TRUE(Shown("dailyQuestsActiveTabBtn"));
  EXPECT_FALSE(Shown("dailyQuestsInActiveTabBtn"));
  EXPECT_TRUE(Shown("achievementsInActiveTabBtn"));
  ASSERT_TRUE(Tap("achievementsInActiveTabBtn"));
  Frames(1);
  EXPECT_TRUE(Shown("achievementsActiveTabBtn"));
  EXPECT_TRUE(Shown("dailyQuestsInActiveTabBtn"));
  EXPECT_TRUE(Shown("AchievementCell:KILL_MONSTERS"));
  ASSERT_TRUE(Tap("dailyQuestsInActiveTabBtn"));
  Frames(1);
  EXPECT_TRUE(Shown("DailyQuestCell:LOGIN"));
  // The path names the card because the doubling pop-up has a `closePopUpBtn` of its own.
  ASSERT_TRUE(Tap("questsCard/closePopUpBtn"));
  Frames(1);
  EXPECT_FALSE(Shown("QuestsPopUpController"));
  EXPECT_TRUE(Quest("LOGIN").IsClaimable()) << "closing claims nothing";

  OpenQuests();
  tabs()->ChooseFactory();
  Frames(1);
  // Back to home before looking: an object under a hidden parent also reads as not shown, so a
  // check on the other tab would prove nothing.
  tabs()->ChooseHome();
  Frames(1);
  EXPECT_FALSE(Shown("QuestsPopUpController")) << "another tab closed it";

  // The tutorial's achievement step opens it on the achievements.
  TutorialController::tutorialStepReached = 13;
  OpenQuests();
  EXPECT_TRUE(Shown("QuestsPopUpController/AchievementsPopUpController"));
}
