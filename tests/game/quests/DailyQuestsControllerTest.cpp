/*
 * Runs a DailyQuestsController in a real Scene with the clock set by the test, so day changes can
 * be checked without waiting. A test prepares the file, the stored state and the time, and Start()
 * then plays one launch, which either keeps the stored day or clears it for a new UTC day. Within
 * a day, reports raise quest progress, claims turn reached quests into stars, and stars make
 * chests claimable. Prefs, clock and log are shared by the whole process, so the fixture resets
 * them around the tests.
 */
#include "game/quests/DailyQuestsController.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/StoredValues.h"
#include "QuestsTestSupport.h"

namespace {

using engine::Prefs;
using quests_test::At;
using State = DailyQuestsController::ChestState;

// The quests pay 5 + 10 + 20 = 35 stars in total, so tests of higher chests add stars directly.
// The GEMS on KILL_MONSTERS check that just STARS count as the quest's reward, and the first chest
// leaves out CRYSTALS to check that a missing currency reads as 0.
constexpr const char* kQuests = R"({
  "dailyQuestsList": {
    "LOGIN": {"target": 1, "reward": {"STARS": 5}},
    "KILL_MONSTERS": {"target": 5, "reward": {"STARS": 10, "GEMS": 99}},
    "FINISH_BATTLE": {"target": 3, "reward": {"STARS": 20}}
  },
  "dailyQuestsChestRewardsList": [
    {"targetStars": 10, "rewards": {"GOLD": 500, "GEMS": 5}},
    {"targetStars": 20, "rewards": {"GOLD": 1000, "GEMS": 5, "CRYSTALS": 10}},
    {"targetStars": 30, "rewards": {"GOLD": 2000}},
    {"targetStars": 60, "rewards": {"GOLD": 3000}},
    {"targetStars": 100, "rewards": {"GOLD": 5000, "GEMS": 20, "CRYSTALS": 30}}
  ]})";

class DailyQuestsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
    // Written and timed before any Start(), since starting reads both. Tests that need another
    // file or hour overwrite these.
    files.Write("dailyQuestsData", kQuests);
    engine::Clock::SetUtc(At("2024/03/10 12:00:00"));
  }
  void TearDown() override {
    scene.reset();
    GameManager::instance = nullptr;
    // The real clock returns after the scene is destroyed, so no controller of this test sees the
    // time jump.
    engine::Clock::UseSystemClock();
    engine::Log::SetEchoToStderr(true);
  }

  // A start of the game at the clock's current time.
  DailyQuestsController& Start() {
    // Destroys the previous controller first; a new one that finds another alive would remove
    // itself. Quest and controller references from before this call are no longer valid.
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    auto* controller = scene->CreateObject("DailyQuestsController")->AddComponent<DailyQuestsController>();
    scene->Begin();
    return *controller;
  }
  // Searches the live controller, so it needs a prior Start(). The result points into that
  // controller's list and lasts no longer than the controller.
  DailyQuestItemModel& Quest(const std::string& id) {
    for (DailyQuestItemModel& quest : DailyQuestsController::instance->dailyQuestsItemsList) {
      if (quest.questID == id) return quest;
    }
    // There is no reference to return for a missing quest. googletest turns the exception into a
    // failure of the running test.
    throw std::runtime_error("no quest " + id);
  }
  // The object belongs to the current scene, so this has to be called after Start() and again
  // after a restart if a chest is to be paid.
  void GiveGameManager() {
    engine::GameObject* owner = scene->CreateObject("GameManager");
    owner->SetActive(false);  // exists to be paid, not to run the game
    GameManager::instance = owner->AddComponent<GameManager>();
  }
  // A day's worth of state, as an earlier start would have left it.
  static void StoreDayState(const std::string& start) {
    Prefs::SetString("currentDailyQuestStartTime", start);
    // A quest is stored as x progress, y 1 when the target is reached, z 1 when the reward is
    // collected. Here KILL_MONSTERS stands at 4 of 5, and LOGIN is done and claimed.
    StoredValues::SetVector3("DAILY_QUEST_KILL_MONSTERS", {4, 0, 0});
    StoredValues::SetVector3("DAILY_QUEST_LOGIN", {1, 1, 1});
    // 25 stars cover the chests at 10 and 20, which matches the two opened flags stored next.
    Prefs::SetInt("CurrentDailyQuestStars", 25);
    StoredValues::SetBoolArray("DailyQuestChestsClaimed", {true, true, false, false, false});
    // A separate key from the plural one above. The tests check that a new day deletes it and that
    // the same day leaves it in place.
    Prefs::SetInt("DailyQuestChestClaimed", 1);
  }

  quests_test::ResourceFolder files;
  std::unique_ptr<engine::Scene> scene;
};

TEST_F(DailyQuestsControllerTest, FirstStartStampsTheDayAndCountsTheLogin) {
  DailyQuestsController& controller = Start();
  EXPECT_EQ(Prefs::GetString("currentDailyQuestStartTime"), "2024/03/10 12:00:00");
  EXPECT_EQ(controller.currentDailyQuestStartTime, At("2024/03/10 12:00:00"));
  // The reset time is the coming midnight, not 24 hours after the start.
  EXPECT_EQ(controller.currentMidnight, At("2024/03/11 00:00:00"));
  ASSERT_EQ(controller.dailyQuestsItemsList.size(), 3u);
  EXPECT_EQ(controller.dailyQuestsItemsList[0].questID, "LOGIN");  // file order
  EXPECT_EQ(controller.dailyQuestsItemsList[2].questID, "FINISH_BATTLE");
  EXPECT_TRUE(Quest("LOGIN").isTargetReached);
  // Starting the game reports the login by itself and stores it at once, here 1 of 1, so y is 1.
  EXPECT_EQ(StoredValues::GetVector3("DAILY_QUEST_LOGIN").y, 1.0f);
  // Reaching a target pays nothing yet; stars arrive with the claim.
  EXPECT_EQ(controller.CurrentDailyQuestStars, 0);
  EXPECT_EQ(controller.DailyQuestChestsClaimed, std::vector<bool>(5, false));

  // A second start the same day keeps everything; the login stays at its target.
  controller.UpdateDailyQuestProgress("KILL_MONSTERS", 2);
  engine::Clock::Advance(3600);
  Start();
  // The second start reports the login again, but progress stops at the target of 1.
  EXPECT_EQ(Quest("LOGIN").dailyQuestProgress, 1);
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 2);
  EXPECT_EQ(Prefs::GetString("currentDailyQuestStartTime"), "2024/03/10 12:00:00");
}

// The day is the UTC calendar day. now and start are the stored text form (UTC).
TEST_F(DailyQuestsControllerTest, NewDayBeginsAtUtcMidnightOnly) {
  struct Case {
    const char* name;
    const char* start;
    const char* now;
    bool reset;
  };
  // What counts is the calendar day, not the time passed: 90 minutes across midnight begin a new
  // day, while almost 24 hours within one day do not. A start later than now keeps the state when
  // the clock was set back, except in the last row, where the start equals the coming midnight.
  const Case cases[] = {
      {"23:00 yesterday, after midnight", "2024/03/09 23:00:00", "2024/03/10 00:30:00", true},
      {"last second of yesterday, at midnight", "2024/03/09 23:59:59", "2024/03/10 00:00:00", true},
      {"a week ago", "2024/03/03 12:00:00", "2024/03/10 12:00:00", true},
      {"midnight today, last second of today", "2024/03/10 00:00:00", "2024/03/10 23:59:59", false},
      {"earlier today", "2024/03/10 08:00:00", "2024/03/10 20:00:00", false},
      {"clock set back within the day", "2024/03/10 18:00:00", "2024/03/10 09:00:00", false},
      {"clock set back by days", "2024/03/15 10:00:00", "2024/03/10 09:00:00", false},
      {"start exactly at the coming midnight", "2024/03/11 00:00:00", "2024/03/10 09:00:00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    // State and clock must both be in place before Start(), because the day check runs while
    // starting.
    StoreDayState(c.start);
    engine::Clock::SetUtc(At(c.now));
    DailyQuestsController& controller = Start();
    if (c.reset) {
      EXPECT_EQ(Prefs::GetString("currentDailyQuestStartTime"), c.now);
      EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 0);
      // A new day removes the keys instead of writing zeros. The LOGIN key is not checked for
      // absence, as the new day's login is stored again straight away.
      EXPECT_FALSE(Prefs::HasKey("DAILY_QUEST_KILL_MONSTERS"));
      EXPECT_FALSE(Prefs::HasKey("CurrentDailyQuestStars"));
      EXPECT_FALSE(Prefs::HasKey("DailyQuestChestsClaimed"));
      EXPECT_FALSE(Prefs::HasKey("DailyQuestChestClaimed"));
      EXPECT_EQ(controller.CurrentDailyQuestStars, 0);
      EXPECT_EQ(controller.DailyQuestChestsClaimed, std::vector<bool>(5, false));
      // The login of the new day counts at once and can be claimed again.
      EXPECT_TRUE(Quest("LOGIN").isTargetReached);
      // StoreDayState left LOGIN collected, so a false here shows the flag was cleared and the
      // reward can be earned again.
      EXPECT_FALSE(Quest("LOGIN").isQuestRewardCollected);
    } else {
      EXPECT_EQ(Prefs::GetString("currentDailyQuestStartTime"), c.start);
      EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 4);
      EXPECT_EQ(controller.CurrentDailyQuestStars, 25);
      EXPECT_EQ(controller.DailyQuestChestsClaimed, (std::vector<bool>{true, true, false, false, false}));
      EXPECT_TRUE(Quest("LOGIN").isQuestRewardCollected);
      EXPECT_TRUE(Prefs::HasKey("DailyQuestChestClaimed"));
    }
    // Computed from the current time, not the stored start, which matters in the rows where the
    // clock was set back by days.
    EXPECT_EQ(controller.currentMidnight, DailyQuestsController::NextMidnight(At(c.now)));
  }
}

TEST_F(DailyQuestsControllerTest, ReportsJustBeforeMidnightAreClearedByTheFirstStartAfterIt) {
  engine::Clock::SetUtc(At("2024/03/10 23:59:58"));
  DailyQuestsController& controller = Start();
  EXPECT_EQ(controller.GetSecondsUntilReset(), 2);
  EXPECT_EQ(controller.GetTimeLeftText(), "00:00:02");
  controller.UpdateDailyQuestProgress("KILL_MONSTERS", 3);

  engine::Clock::Advance(1.5);  // 23:59:59.5: a start still on the same day keeps the report
  DailyQuestsController& sameDay = Start();
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 3);

  // Until a frame runs the day check (Update), the day stays past midnight; the countdown stops at zero.
  engine::Clock::Advance(1);
  // The clock is now at 00:00:00.5, half a second past the midnight fixed at the last start, so a
  // plain difference would be negative.
  EXPECT_EQ(sameDay.GetSecondsUntilReset(), 0);
  EXPECT_EQ(sameDay.GetTimeLeftText(), "00:00:00");
  // The report still counts for the old day, 3 + 1 = 4, and the start below clears it.
  sameDay.UpdateDailyQuestProgress("KILL_MONSTERS", 1);
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 4);

  DailyQuestsController& nextDay = Start();  // 00:00:00.5 of the next day
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 0);
  // The stored text holds whole seconds, so the half second is lost.
  EXPECT_EQ(Prefs::GetString("currentDailyQuestStartTime"), "2024/03/11 00:00:00");
  // 86399.5 seconds remain and the fraction is cut off, which gives 23:59:59 instead of 24:00:00.
  EXPECT_EQ(nextDay.GetTimeLeftText(), "23:59:59");
}

TEST_F(DailyQuestsControllerTest, ProgressStopsAtTheTargetAndIsClaimedOnce) {
  DailyQuestsController& controller = Start();
  controller.UpdateDailyQuestProgress("KILL_MONSTERS", 4);
  EXPECT_FALSE(Quest("KILL_MONSTERS").isTargetReached);
  // An empty map means the quest exists but has nothing to collect; an unknown id gives
  // std::nullopt.
  EXPECT_EQ(controller.CollectDailyQuestReward("KILL_MONSTERS"), (std::map<DAILY_QUEST_REWARD_TYPE, int>{}));
  // ClaimDailyQuest returns the stars it paid, so 0 stands for a refused claim.
  EXPECT_EQ(controller.ClaimDailyQuest("KILL_MONSTERS"), 0);
  EXPECT_EQ(controller.CurrentDailyQuestStars, 0);

  controller.UpdateDailyQuestProgress("KILL_MONSTERS", 3);
  // 4 + 3 = 7 is cut to the target of 5.
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 5);
  EXPECT_TRUE(Quest("KILL_MONSTERS").isTargetReached);
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestReward, 10);
  EXPECT_TRUE(controller.HasClaimableDailyQuestOrChest());

  EXPECT_EQ(controller.ClaimDailyQuest("KILL_MONSTERS"), 10);
  EXPECT_EQ(controller.CurrentDailyQuestStars, 10);
  EXPECT_EQ(Prefs::GetInt("CurrentDailyQuestStars"), 10);
  EXPECT_EQ(controller.ClaimDailyQuest("KILL_MONSTERS"), 0);  // a second tap pays nothing
  EXPECT_EQ(controller.CurrentDailyQuestStars, 10);

  // Reports after the claim keep it at the target, collected.
  controller.UpdateDailyQuestProgress("KILL_MONSTERS", 50);
  // The report of 50 neither lifts progress above 5 nor clears the collected flag, which would
  // have let the quest pay a second time.
  const engine::Vector3 stored = StoredValues::GetVector3("DAILY_QUEST_KILL_MONSTERS");
  EXPECT_EQ(stored.x, 5.0f);
  EXPECT_EQ(stored.y, 1.0f);
  EXPECT_EQ(stored.z, 1.0f);
  Start();
  EXPECT_TRUE(Quest("KILL_MONSTERS").isQuestRewardCollected);
  EXPECT_EQ(DailyQuestsController::instance->ClaimDailyQuest("KILL_MONSTERS"), 0);
}

TEST_F(DailyQuestsControllerTest, ChestsOpenOnceTheirStarsAreReached) {
  DailyQuestsController& controller = Start();
  GiveGameManager();
  // LOGIN is already at its target from the start of the game, so it can be claimed without a
  // report.
  controller.ClaimDailyQuest("LOGIN");  // 5 stars
  EXPECT_EQ(controller.GetChestState(0), State::Idle);
  EXPECT_FALSE(controller.OpenChest(0));
  EXPECT_FALSE(controller.HasClaimableDailyQuestOrChest());

  // UpdateDailyQuestStars adds to the current count: 5 + 5 = 10, exactly the first chest's target,
  // so reaching the target is enough.
  controller.UpdateDailyQuestStars(5);  // 10
  EXPECT_EQ(controller.GetChestState(0), State::Claimable);
  EXPECT_EQ(controller.GetChestState(1), State::Idle);
  EXPECT_TRUE(controller.HasClaimableDailyQuestOrChest());
  const std::optional<DailyQuestChestReward> reward = controller.GetChestReward(0);
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->targetStars, 10);
  EXPECT_EQ(reward->gold, 500);
  EXPECT_EQ(reward->gems, 5);
  EXPECT_EQ(reward->crystals, 0);  // not in the file

  EXPECT_TRUE(controller.OpenChest(0));
  EXPECT_EQ(controller.GetChestState(0), State::Opened);
  EXPECT_FALSE(controller.OpenChest(0));
  // LOGIN is claimed, the first chest is open and the second needs 20 stars, so nothing is left to
  // collect.
  EXPECT_FALSE(controller.HasClaimableDailyQuestOrChest());  // the badge goes off
  EXPECT_EQ(StoredValues::GetBoolArray("DailyQuestChestsClaimed"),
            (std::vector<bool>{true, false, false, false, false}));

  // The flags and stars come back at the next start of the day.
  engine::Clock::Advance(60);
  DailyQuestsController& restarted = Start();
  EXPECT_EQ(restarted.GetChestState(0), State::Opened);
  EXPECT_EQ(restarted.CurrentDailyQuestStars, 10);
  EXPECT_FALSE(restarted.OpenChest(0));
  // Valid chest indexes run from 0 to 4. Out of range, the state reads as Idle and the reward is
  // empty.
  EXPECT_EQ(restarted.GetChestState(5), State::Idle);  // no such chest
  EXPECT_FALSE(restarted.GetChestReward(-1));
}

TEST_F(DailyQuestsControllerTest, ChestIsNotPaidWithoutAGameManager) {
  DailyQuestsController& controller = Start();
  controller.UpdateDailyQuestStars(100);
  // 100 stars reach the last chest, but with nobody to pay, opening is refused. It stays claimable
  // and no flag is stored, so the reward is not lost.
  EXPECT_FALSE(controller.OpenChest(4));
  EXPECT_EQ(controller.GetChestState(4), State::Claimable);
  EXPECT_FALSE(Prefs::HasKey("DailyQuestChestsClaimed"));
}

TEST_F(DailyQuestsControllerTest, StarBarFillsAtOneHundred) {
  DailyQuestsController& controller = Start();
  // The bar is stars / 100 limited to 1, so 37 gives 0.37 and 130 stays at 1.
  const std::pair<int, float> cases[] = {{0, 0.0f}, {37, 0.37f}, {100, 1.0f}, {130, 1.0f}};
  for (const auto& [stars, bar] : cases) {
    // Set directly because UpdateDailyQuestStars would add each value to the one before.
    controller.CurrentDailyQuestStars = stars;
    EXPECT_FLOAT_EQ(controller.GetStarsBarValue(), bar) << stars;
  }
}

TEST_F(DailyQuestsControllerTest, DamagedStoredValuesReadAsDefaults) {
  Prefs::SetString("currentDailyQuestStartTime", "yesterday-ish");
  Prefs::SetString("DAILY_QUEST_KILL_MONSTERS", "***");
  // NaN progress reads as 0, and the flags count as set at exactly 1, so neither 0.5 nor 2 sets
  // one.
  StoredValues::SetVector3("DAILY_QUEST_FINISH_BATTLE", {NAN, 0.5f, 2});
  Prefs::SetString("CurrentDailyQuestStars", "lots");
  Prefs::SetString("DailyQuestChestsClaimed", "@@@");
  DailyQuestsController& controller = Start();
  // An unreadable start is treated as no start: stamped now, no reset.
  EXPECT_EQ(Prefs::GetString("currentDailyQuestStartTime"), "2024/03/10 12:00:00");
  // As the unreadable start causes no reset, these defaults come from reading the damaged values,
  // not from the keys being deleted.
  EXPECT_EQ(Quest("KILL_MONSTERS").dailyQuestProgress, 0);
  EXPECT_EQ(Quest("FINISH_BATTLE").dailyQuestProgress, 0);
  EXPECT_FALSE(Quest("FINISH_BATTLE").isTargetReached);
  EXPECT_FALSE(Quest("FINISH_BATTLE").isQuestRewardCollected);
  EXPECT_EQ(controller.CurrentDailyQuestStars, 0);
  EXPECT_EQ(controller.DailyQuestChestsClaimed, std::vector<bool>(5, false));

  // A stored bool array of another length still gives five chests.
  StoredValues::SetBoolArray("DailyQuestChestsClaimed", {true, true});
  // The two stored flags keep their positions and the remaining three chests are filled up as
  // unopened.
  EXPECT_EQ(Start().DailyQuestChestsClaimed, (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(DailyQuestsControllerTest, UnknownIdsAreIgnoredAndLoggedOncePerId) {
  DailyQuestsController& controller = Start();
  controller.UpdateDailyQuestProgress("NO_SUCH_QUEST", 1);
  controller.UpdateDailyQuestProgress("NO_SUCH_QUEST", 1);
  EXPECT_EQ(controller.CollectDailyQuestReward("NO_SUCH_QUEST"), std::nullopt);
  EXPECT_EQ(controller.ClaimDailyQuest("NO_SUCH_QUEST"), 0);
  // The two reports, the collect and the claim share one log entry for the id.
  EXPECT_EQ(quests_test::CountOccurrences(engine::Log::Recent(), "\"NO_SUCH_QUEST\""), 1);
  EXPECT_FALSE(Prefs::HasKey("DAILY_QUEST_NO_SUCH_QUEST"));
}

TEST_F(DailyQuestsControllerTest, BrokenResourceFileLeavesNoQuestsButTheDayStillRuns) {
  // A missing file, JSON cut off in the middle, a root that is a plain string, and a quest list
  // that is a number.
  const char* broken[] = {nullptr, "{\"dailyQuestsList\": {", "\"text\"", "{\"dailyQuestsList\": 3}"};
  for (const char* text : broken) {
    SCOPED_TRACE(text ? text : "missing");
    Prefs::DeleteAll();
    engine::Log::ClearRecent();
    if (text) {
      files.Write("dailyQuestsData", text);
    } else {
      files.Remove("dailyQuestsData");
    }
    // Yesterday's start makes the day check clear the state, which shows that this check does not
    // depend on the file having loaded.
    StoreDayState("2024/03/09 08:00:00");
    DailyQuestsController& controller = Start();
    EXPECT_TRUE(controller.dailyQuestsItemsList.empty());
    EXPECT_NE(engine::Log::Recent().find("\"JSON/dailyQuestsData\""), std::string::npos) << engine::Log::Recent();
    // The day logic ran: a new day began and the stars and chests were cleared.
    EXPECT_EQ(Prefs::GetString("currentDailyQuestStartTime"), "2024/03/10 12:00:00");
    EXPECT_EQ(controller.CurrentDailyQuestStars, 0);
    EXPECT_FALSE(Prefs::HasKey("DailyQuestChestsClaimed"));
    // 100 stars would reach the highest chest of the usual file, so an Idle state comes from
    // having no chests and not from too few stars.
    controller.UpdateDailyQuestStars(100);
    EXPECT_EQ(controller.GetChestState(0), State::Idle);  // no chest without the file
    EXPECT_FALSE(controller.HasClaimableDailyQuestOrChest());
  }
}

TEST_F(DailyQuestsControllerTest, MissingChestsAndUnusableQuestsAreReported) {
  // BROKEN lacks its target and the second chest lacks targetStars, so one quest and one of the
  // five chests are usable.
  files.Write("dailyQuestsData", R"({"dailyQuestsList": {
      "LOGIN": {"target": 1, "reward": {"STARS": 5}},
      "BROKEN": {"reward": {"STARS": 5}}},
    "dailyQuestsChestRewardsList": [{"targetStars": 5, "rewards": {}}, {"rewards": {"GOLD": 1}}]})");
  DailyQuestsController& controller = Start();
  ASSERT_EQ(controller.dailyQuestsItemsList.size(), 1u);
  EXPECT_NE(engine::Log::Recent().find("\"BROKEN\""), std::string::npos);
  EXPECT_NE(engine::Log::Recent().find("defines 1 of the 5 chests"), std::string::npos);
  controller.ClaimDailyQuest("LOGIN");
  // LOGIN pays 5 stars, which meets the chest's target of 5. Its empty rewards do not stop it from
  // being claimable.
  EXPECT_EQ(controller.GetChestState(0), State::Claimable);
  EXPECT_EQ(controller.GetChestState(1), State::Idle);
}

TEST_F(DailyQuestsControllerTest, SecondControllerRemovesItself) {
  DailyQuestsController& first = Start();
  engine::GameObject* second = scene->CreateObject("DailyQuestsController2");
  second->AddComponent<DailyQuestsController>();
  // The second controller's object is gone after one frame, while the static instance still points
  // to the first.
  scene->Step(1.0f / 60);
  EXPECT_EQ(DailyQuestsController::instance, &first);
  EXPECT_FALSE(scene->IsAlive(second));
  EXPECT_EQ(Quest("LOGIN").dailyQuestProgress, 1);
  scene.reset();
  EXPECT_EQ(DailyQuestsController::instance, nullptr);
}

}  // namespace
