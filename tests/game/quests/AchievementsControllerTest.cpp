/*
 * Drives an AchievementsController through a real Scene and checks both the models in memory and
 * the values left in Prefs. A test writes the JSON resource, may seed stored state, and then calls
 * Start(), since the controller picks both up while starting. Reports enter through
 * UpdateAchievementProgress, a claim moves the achievement to its next tier, and ExpectStored
 * checks what a restart would load. Prefs, the log and the static controller and GameManager
 * pointers are shared by the whole process, so the fixture resets them around the tests.
 */
#include "game/quests/AchievementsController.h"

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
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
using Rewards = std::map<ACHIEVEMENT_REWARD_TYPE, int>;

// One achievement "GOAL" with the given flags and targets; tier i rewards 10 * (i + 1) gold.
std::string OneAchievement(bool progressCumulative, bool tierCumulative, const std::vector<int>& targets) {
  std::vector<std::string> tiers;
  for (size_t i = 0; i < targets.size(); ++i) {
    // Doubled braces are fmt's escape for one literal brace. The first tier of {100, 500} comes
    // out as {"target": 100, "reward": {"GOLD": 10}}.
    tiers.push_back(fmt::format(R"({{"target": {}, "reward": {{"GOLD": {}}}}})", targets[i], 10 * (i + 1)));
  }
  // fmt prints a bool as true or false, which is already valid JSON. The keys must keep this
  // spelling: a flag the loader does not find counts as false, so a renamed key would quietly turn
  // the cumulative cases into the other ones.
  return fmt::format(R"({{"achievementList": {{"GOAL": {{"isProgressComulative": {}, "isTierComulative": {},
                         "tiers": [{}]}}}}}})",
                     progressCumulative, tierCumulative, fmt::join(tiers, ", "));
}

class AchievementsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    // Several tests provoke load errors and unknown ids on purpose. Turning the echo off keeps
    // them out of the test output, while Log::Recent() still collects them for the assertions.
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
  }
  void TearDown() override {
    // The scene goes first because it owns the components. A test may have pointed
    // GameManager::instance at one of them, so the pointer is cleared too and cannot carry over
    // into the next test.
    scene.reset();
    GameManager::instance = nullptr;
    engine::Log::SetEchoToStderr(true);
  }

  // A fresh start of the game: a new scene whose controller loads the file and the stored states.
  AchievementsController& Start() {
    // The old scene must be gone before the new controller is created, because a controller that
    // finds another one alive removes itself. References returned by an earlier Start() dangle
    // from here on.
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    auto* controller = scene->CreateObject("AchievementsController")->AddComponent<AchievementsController>();
    scene->Begin();
    return *controller;
  }
  // Looks the record up again on each call, so it stays usable across restarts. It dereferences
  // without a check and therefore needs a prior Start() with a file that defines GOAL.
  AchievementItemModel& Goal() { return *AchievementsController::instance->FindAchievement("GOAL"); }

  // Declared before scene so that it is destroyed after it, as members are destroyed in reverse
  // order.
  quests_test::ResourceFolder files;
  std::unique_ptr<engine::Scene> scene;
};

// An achievement is stored as one vector: x is the zero-based tier, y the progress, z 1 when
// finished and 0 otherwise. A finished two-tier achievement with progress 50 is {1, 50, 1}.
void ExpectStored(const std::string& id, int level, int progress, bool finished) {
  const engine::Vector3 v = StoredValues::GetVector3("ACHIEVEMENT_" + id);
  EXPECT_EQ(v.x, static_cast<float>(level));
  EXPECT_EQ(v.y, static_cast<float>(progress));
  EXPECT_EQ(v.z, finished ? 1.0f : 0.0f);
}

// Runs two-tier achievements through the four flag combinations. Progress cumulative means reports
// are added up instead of keeping the highest one; tier cumulative means progress survives a claim
// instead of restarting at 0.
TEST_F(AchievementsControllerTest, TierRulesOfTheCumulativeFlags) {
  struct Case {
    const char* name;
    bool progressCumulative, tierCumulative;
    // Reports are sent in this order before the single claim; targets holds the goals of tier 0
    // and tier 1.
    std::vector<int> targets, reports;
    int progressBeforeClaim;
    int progressAfterClaim;
    // True when the progress left after the claim already meets targets[1], as 130 does for 120
    // but not for 500.
    bool reachedAfterClaim;
  };
  // In the first case 60 + 70 = 130 passes 100, and the claim keeps 130. In the third, 100 reaches
  // the target, the following 50 is dropped because a reward is waiting, and the claim restarts at
  // 0. In the last, 15 reaches 10, so the higher report of 30 is dropped as well.
  const Case cases[] = {
      {"carried progress below the next target", true, true, {100, 500}, {60, 70}, 130, 130, false},
      {"carried progress meets the next target at once", true, true, {100, 120}, {130}, 130, 130, true},
      {"restart at 0; reports while waiting are lost", true, false, {100, 500}, {100, 50}, 100, 0, false},
      {"highest report carries over", false, true, {10, 20}, {12, 9}, 12, 12, false},
      {"highest report restarts at 0", false, false, {10, 20}, {15, 30}, 15, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so state stored by the previous case has to be removed
    // here or Start() would load it.
    Prefs::DeleteAll();
    files.Write("achievementsData", OneAchievement(c.progressCumulative, c.tierCumulative, c.targets));
    AchievementsController& controller = Start();
    for (int report : c.reports) controller.UpdateAchievementProgress("GOAL", report);
    EXPECT_EQ(Goal().achievementCurrentLevelProgress, c.progressBeforeClaim);
    EXPECT_TRUE(Goal().isCurrentTargetReached);
    EXPECT_FALSE(Goal().isMaxLevel);
    // Reports are stored as they arrive, before any claim. The reached flag has no place in the
    // vector.
    ExpectStored("GOAL", 0, c.progressBeforeClaim, false);

    // This claim succeeds without a GameManager: it returns the tier's rewards and moves on.
    // CollectDoubleRewardApproved refuses in the same situation.
    EXPECT_EQ(controller.CollectAchievementReward("GOAL"), (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, 10}}));
    EXPECT_EQ(Goal().achievementLevel, 1);
    EXPECT_EQ(Goal().achievementCurrentLevelProgress, c.progressAfterClaim);
    EXPECT_EQ(Goal().isCurrentTargetReached, c.reachedAfterClaim);
    EXPECT_EQ(Goal().GetAchievementGoal(), c.targets[1]);
    // The reward list must follow the tier: after the claim it shows tier 1, which is 10 * (1 + 1)
    // = 20 gold.
    EXPECT_EQ(Goal().rewardTypesList, (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, 20}}));
    ExpectStored("GOAL", 1, c.progressAfterClaim, false);
  }
}

TEST_F(AchievementsControllerTest, NonCumulativeProgressIsTheHighestReport) {
  // A target of 100 keeps the tier open throughout, so no report is dropped for a waiting reward
  // and the result shows the highest-report rule alone: 12, still 12 after 9, then 15.
  files.Write("achievementsData", OneAchievement(false, true, {100}));
  AchievementsController& controller = Start();
  controller.UpdateAchievementProgress("GOAL", 12);
  controller.UpdateAchievementProgress("GOAL", 9);
  EXPECT_EQ(Goal().achievementCurrentLevelProgress, 12);
  controller.UpdateAchievementProgress("GOAL", 15);
  EXPECT_EQ(Goal().achievementCurrentLevelProgress, 15);
  EXPECT_FALSE(Goal().isCurrentTargetReached);
  ExpectStored("GOAL", 0, 15, false);
}

TEST_F(AchievementsControllerTest, EachTierPaysOnceAndTheLastClaimFinishes) {
  files.Write("achievementsData", OneAchievement(true, true, {10, 20}));
  AchievementsController& controller = Start();

  // Not reached: nothing is paid and nothing is stored.
  controller.UpdateAchievementProgress("GOAL", 9);
  // An empty map means the id is known but there is nothing to claim. An unknown id gives
  // std::nullopt instead, so callers can tell the two apart.
  EXPECT_EQ(controller.CollectAchievementReward("GOAL"), Rewards{});
  ExpectStored("GOAL", 0, 9, false);
  EXPECT_FALSE(controller.HasClaimableAchievement());

  // One report of 50 reaches only the current tier; the next one is claimable right after.
  controller.UpdateAchievementProgress("GOAL", 41);
  // 9 + 41 = 50 passes both targets, 10 and 20, yet the level stays 0 until the reward is claimed.
  EXPECT_TRUE(controller.HasClaimableAchievement());
  EXPECT_EQ(Goal().achievementLevel, 0);
  EXPECT_EQ(controller.CollectAchievementReward("GOAL"), (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, 10}}));
  // The 50 is carried over and compared with the new target of 20 during the claim itself, with no
  // further report needed.
  EXPECT_TRUE(Goal().isCurrentTargetReached);
  EXPECT_TRUE(Goal().isMaxLevel);
  EXPECT_EQ(controller.CollectAchievementReward("GOAL"), (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, 20}}));
  EXPECT_TRUE(Goal().isAchievementFinished);
  // The level is an index, so it stays at 1, the last tier, and finishing is recorded in the
  // separate flag.
  EXPECT_EQ(Goal().achievementLevel, 1);
  ExpectStored("GOAL", 1, 50, true);

  // Finished: no further payment, no badge, and it stays finished through reports and restarts.
  EXPECT_EQ(controller.CollectAchievementReward("GOAL"), Rewards{});
  controller.UpdateAchievementProgress("GOAL", 5);
  EXPECT_FALSE(controller.HasClaimableAchievement());
  // The first controller is destroyed by this call; later claims have to go through the new
  // reference.
  AchievementsController& restarted = Start();
  EXPECT_TRUE(Goal().isAchievementFinished);
  // A finished achievement still adds up reports, 50 + 5 = 55, and that sum is stored and loaded
  // again.
  EXPECT_EQ(Goal().achievementCurrentLevelProgress, 55);
  EXPECT_EQ(restarted.CollectAchievementReward("GOAL"), Rewards{});
  EXPECT_FALSE(restarted.HasClaimableAchievement());
}

TEST_F(AchievementsControllerTest, StoredStateLoadsAtStart) {
  files.Write("achievementsData", OneAchievement(true, true, {10, 20, 40, 80}));
  // Level 2 is the third tier, so the goal is 40 and the reward 10 * (2 + 1) = 30 gold. Progress
  // of 37 falls short of it.
  StoredValues::SetVector3("ACHIEVEMENT_GOAL", {2, 37, 0});
  Start();
  EXPECT_EQ(Goal().achievementLevel, 2);
  EXPECT_EQ(Goal().achievementCurrentLevelProgress, 37);
  EXPECT_FALSE(Goal().isCurrentTargetReached);
  EXPECT_EQ(Goal().GetAchievementGoal(), 40);
  EXPECT_EQ(Goal().rewardTypesList, (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, 30}}));

  // Reached flags are recomputed, not stored: 45 of 40 is claimable after a restart.
  StoredValues::SetVector3("ACHIEVEMENT_GOAL", {2, 45, 0});
  AchievementsController& controller = Start();
  EXPECT_TRUE(Goal().isCurrentTargetReached);
  EXPECT_TRUE(controller.HasClaimableAchievement());
}

TEST_F(AchievementsControllerTest, FinishedAchievementGoesOnWhenTheFileGainsTiers) {
  for (bool progressCumulative : {true, false}) {
    SCOPED_TRACE(progressCumulative);
    Prefs::DeleteAll();
    files.Write("achievementsData", OneAchievement(progressCumulative, true, {10, 20, 40}));
    // Level 1 was the last tier of a two-tier file. With a third tier present, loading clears the
    // finished flag and moves on to level 2, without paying tier 1 again.
    StoredValues::SetVector3("ACHIEVEMENT_GOAL", {1, 30, 1});  // finished when the file had two tiers
    AchievementsController& controller = Start();
    EXPECT_FALSE(Goal().isAchievementFinished);
    EXPECT_EQ(Goal().achievementLevel, 2);
    // The stored 30 is kept when progress is cumulative and dropped to 0 when it is the highest
    // report.
    EXPECT_EQ(Goal().achievementCurrentLevelProgress, progressCumulative ? 30 : 0);
    EXPECT_FALSE(Goal().isCurrentTargetReached);
    EXPECT_EQ(Goal().rewardTypesList, (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, 30}}));
    // Reaches the target of 40 either way: 30 + 40 = 70 when reports add up, and 40 as the highest
    // report otherwise.
    controller.UpdateAchievementProgress("GOAL", 40);
    EXPECT_TRUE(Goal().isMaxLevel);
    EXPECT_EQ(controller.CollectAchievementReward("GOAL"), (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, 30}}));
    EXPECT_TRUE(Goal().isAchievementFinished);
  }
}

TEST_F(AchievementsControllerTest, DamagedStoredVectorsReadAsDefaults) {
  files.Write("achievementsData", OneAchievement(true, true, {10, 20}));
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing. It runs after
    // Prefs::DeleteAll() and before Start(), so the damage is what gets loaded.
    void (*store)();
    int level, progress;
    bool finished;
  };
  // Expected values follow from reading each component with care: negative and NaN become 0, 1.9
  // becomes 1 and 7.9 becomes 7, and 1e30 is held at INT_MAX. The limit matters because converting
  // a float outside the int range is undefined in C++.
  const Case cases[] = {
      {"not Base64", [] { Prefs::SetString("ACHIEVEMENT_GOAL", "%%not a vector%%"); }, 0, 0, false},
      {"wrong store type", [] { Prefs::SetInt("ACHIEVEMENT_GOAL", 7); }, 0, 0, false},
      {"negative and NaN", [] { StoredValues::SetVector3("ACHIEVEMENT_GOAL", {-4, NAN, 0}); }, 0, 0, false},
      {"fractions truncate, finished only at exactly 1",
       [] { StoredValues::SetVector3("ACHIEVEMENT_GOAL", {1.9f, 7.9f, 0.99f}); }, 1, 7, false},
      {"level far past the tiers", [] { StoredValues::SetVector3("ACHIEVEMENT_GOAL", {1e30f, 3, 0}); }, INT_MAX, 3,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    c.store();
    AchievementsController& controller = Start();
    EXPECT_EQ(Goal().achievementLevel, c.level);
    EXPECT_EQ(Goal().achievementCurrentLevelProgress, c.progress);
    EXPECT_EQ(Goal().isAchievementFinished, c.finished);
    controller.UpdateAchievementProgress("GOAL", 1);  // still usable
    EXPECT_EQ(Goal().achievementCurrentLevelProgress, c.progress + 1);
  }
  // A level past the last tier has no goal and never becomes claimable.
  EXPECT_EQ(Goal().GetAchievementGoal(), 0);
  // Goal() still belongs to the last case of the loop, the level of INT_MAX, so that case must
  // stay at the end of the table.
  EXPECT_FALSE(Goal().isCurrentTargetReached);
  EXPECT_EQ(AchievementsController::instance->CollectAchievementReward("GOAL"), Rewards{});
}

TEST_F(AchievementsControllerTest, UnknownIdsAreIgnoredAndLoggedOncePerId) {
  files.Write("achievementsData", OneAchievement(true, true, {10}));
  AchievementsController& controller = Start();
  controller.UpdateAchievementProgress("NO_SUCH_GOAL", 5);
  controller.UpdateAchievementProgress("NO_SUCH_GOAL", 5);
  EXPECT_EQ(controller.CollectAchievementReward("NO_SUCH_GOAL"), std::nullopt);
  EXPECT_EQ(controller.CollectNormalReward("NO_SUCH_GOAL"), std::nullopt);
  // Four calls through three methods used the unknown id, and together they leave a single log
  // entry.
  EXPECT_EQ(quests_test::CountOccurrences(engine::Log::Recent(), "\"NO_SUCH_GOAL\""), 1);
  EXPECT_TRUE(Prefs::All().empty());
  EXPECT_EQ(Goal().achievementCurrentLevelProgress, 0);
}

TEST_F(AchievementsControllerTest, BrokenResourceFileLeavesTheListEmpty) {
  // A missing file, JSON cut off in the middle, an array as the root, and a list that is an array
  // instead of an object.
  const char* broken[] = {nullptr, "{\"achievementList\": {\"GOAL\": ", "[1, 2]", "{\"achievementList\": []}"};
  for (const char* text : broken) {
    SCOPED_TRACE(text ? text : "missing");
    // Without this, a message from the previous iteration would satisfy the log check below.
    engine::Log::ClearRecent();
    if (text) {
      files.Write("achievementsData", text);
    } else {
      files.Remove("achievementsData");
    }
    AchievementsController& controller = Start();
    EXPECT_TRUE(controller.achievementItemsList.empty());
    EXPECT_NE(engine::Log::Recent().find("\"JSON/achievementsData\""), std::string::npos) << engine::Log::Recent();
    controller.UpdateAchievementProgress("GOAL", 3);
    EXPECT_EQ(controller.CollectAchievementReward("GOAL"), std::nullopt);
    EXPECT_FALSE(controller.HasClaimableAchievement());
    EXPECT_TRUE(Prefs::All().empty());
  }
}

TEST_F(AchievementsControllerTest, UnusableRecordsAreSkippedAndTheRestLoadsInFileOrder) {
  // BROKEN has no target and is left out. ZED stands before ALPHA so that a list sorted by key
  // would fail the test, and its empty reward does not make it unusable.
  files.Write("achievementsData", R"({"achievementList": {
      "ZED": {"isProgressComulative": true, "isTierComulative": true, "tiers": [{"target": 1, "reward": {}}]},
      "BROKEN": {"isProgressComulative": true, "tiers": [{"reward": {"GOLD": 5}}]},
      "ALPHA": {"tiers": [{"target": 2, "reward": {"GEMS": 1}}]}}})");
  AchievementsController& controller = Start();
  ASSERT_EQ(controller.achievementItemsList.size(), 2u);
  EXPECT_EQ(controller.achievementItemsList[0].achievementID, "ZED");
  EXPECT_EQ(controller.achievementItemsList[1].achievementID, "ALPHA");
  EXPECT_NE(engine::Log::Recent().find("\"BROKEN\""), std::string::npos);
  // Missing flags count as false: ALPHA keeps the highest report.
  controller.UpdateAchievementProgress("ALPHA", 1);
  // Adding up would give 2 and reach the target; keeping the highest report leaves 1.
  controller.UpdateAchievementProgress("ALPHA", 1);
  EXPECT_EQ(controller.FindAchievement("ALPHA")->achievementCurrentLevelProgress, 1);
}

TEST_F(AchievementsControllerTest, RewardKeysAndTheDoubledAmounts) {
  files.Write("achievementsData", R"({"achievementList": {"GOAL": {"isProgressComulative": true,
      "isTierComulative": true, "tiers": [{"target": 1,
      "reward": {"GEMS": 50, "GOLD": 1000, "NONE": 7, "DIAMONDS": 3, "CRYSTALS": "many"}}]}}})");
  AchievementsController& controller = Start();
  // DIAMONDS is not a known reward name and "many" is not a number, so both are dropped. NONE is a
  // known name and stays in the displayed list.
  const Rewards shown{{ACHIEVEMENT_REWARD_TYPE::NONE, 7},
                      {ACHIEVEMENT_REWARD_TYPE::GOLD, 1000},
                      {ACHIEVEMENT_REWARD_TYPE::GEMS, 50}};
  EXPECT_EQ(Goal().rewardTypesList, shown);
  // Multiplying leaves NONE out and doubles the rest.
  EXPECT_EQ(AchievementsController::MultiplyRewards(shown, 2),
            (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, 2000}, {ACHIEVEMENT_REWARD_TYPE::GEMS, 100}}));
  // INT_MAX * 2 would overflow a signed int, so the amount stops at INT_MAX.
  EXPECT_EQ(AchievementsController::MultiplyRewards({{ACHIEVEMENT_REWARD_TYPE::GOLD, INT_MAX}}, 2),
            (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, INT_MAX}}));

  // Nobody to pay: the claim is refused and the reward keeps waiting.
  controller.UpdateAchievementProgress("GOAL", 1);
  EXPECT_EQ(controller.CollectDoubleRewardApproved("GOAL"), Rewards{});
  EXPECT_TRUE(Goal().IsClaimable());
}

TEST_F(AchievementsControllerTest, DoubledClaimPaysTwiceTheTierOnce) {
  files.Write("achievementsData", R"({"achievementList": {"GOAL": {"isProgressComulative": true,
      "isTierComulative": true, "tiers": [{"target": 1, "reward": {"GEMS": 50, "GOLD": 1000}}]}}})");
  AchievementsController& controller = Start();
  // The currency owner sits on an inactive object: it exists to be paid, not to run the game.
  engine::GameObject* owner = scene->CreateObject("GameManager");
  // Deactivated before the component is added, so the GameManager does not sit on an active object
  // at any point.
  owner->SetActive(false);
  GameManager::instance = owner->AddComponent<GameManager>();

  controller.UpdateAchievementProgress("GOAL", 1);
  EXPECT_EQ(controller.CollectDoubleRewardApproved("GOAL"),
            (Rewards{{ACHIEVEMENT_REWARD_TYPE::GOLD, 2000}, {ACHIEVEMENT_REWARD_TYPE::GEMS, 100}}));
  EXPECT_TRUE(Goal().isAchievementFinished);
  // The doubled claim uses up the same tier as a normal one, so afterwards neither route pays
  // again.
  EXPECT_EQ(controller.CollectDoubleRewardApproved("GOAL"), Rewards{});
  EXPECT_EQ(controller.CollectNormalReward("GOAL"), Rewards{});
}

TEST_F(AchievementsControllerTest, SecondControllerRemovesItselfAndIconsAreLookedUp) {
  files.Write("achievementsData", OneAchievement(true, true, {10}));
  AchievementsController& first = Start();
  // With the id listed twice, the first entry wins; an id or reward type without an entry gives an
  // empty string.
  first.achievementIconsList = {{"GOAL", "Sprites/Achievements/goal"}, {"GOAL", "Sprites/other"}};
  first.rewardItemVisualsList = {{ACHIEVEMENT_REWARD_TYPE::GEMS, "Sprites/gem"}};
  engine::GameObject* second = scene->CreateObject("AchievementsController2");
  second->AddComponent<AchievementsController>();
  // The second controller's object is gone once a frame has run. Its pointer is used for the
  // IsAlive lookup and must not be dereferenced after this.
  scene->Step(1.0f / 60);
  EXPECT_EQ(AchievementsController::instance, &first);
  EXPECT_FALSE(scene->IsAlive(second));

  EXPECT_EQ(first.GetAchievementIcon("GOAL"), "Sprites/Achievements/goal");
  EXPECT_EQ(first.GetAchievementIcon("OTHER"), "");
  EXPECT_EQ(first.GetRewardIcon(ACHIEVEMENT_REWARD_TYPE::GEMS), "Sprites/gem");
  EXPECT_EQ(first.GetRewardIcon(ACHIEVEMENT_REWARD_TYPE::GOLD), "");

  scene.reset();
  EXPECT_EQ(AchievementsController::instance, nullptr);
}

}  // namespace
