// The shipped quest files: every id the game reports is defined, and the numbers make a game.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"

namespace {

// Every id some part of the game reports.
const std::vector<std::string> kReportedAchievements = {"KILL_MONSTERS", "KILL_BOSSES",     "COMPLETE_WAVE",
                                                        "UNLOCK_WORLD",  "UPGRADE_FACTORY", "LAB_RESEARCH",
                                                        "CARD_COLLECT"};
// The tests compare the list sizes as well as looking up each id, so adding or removing a quest in
// the shipped file means changing this list too.
const std::vector<std::string> kReportedDailyQuests = {
    "LOGIN",           "WATCH_ADS",       "KILL_MONSTERS", "KILL_BOSSES",  "FINISH_BATTLE",      "UPGRADE_IN_GAME",
    "UPGRADE_FACTORY", "FINISH_RESEARCH", "COLLECT_CARDS", "UPGRADE_CARD", "ACTIVATE_EXTRA_GOLD"};

// Loads the shipped files from the default resource root with both controllers on one object.
// Stored state is cleared first, so the models show the files' own starting values.
class QuestsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resource root is shared by the whole process. It is saved here before being replaced,
    // and TearDown puts it back for the tests that follow.
    previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    engine::Prefs::DeleteAll();
    // Cleared before the controllers load, since both tests search the log for messages about
    // their file.
    engine::Log::ClearRecent();
    scene = std::make_unique<engine::Scene>();
    engine::GameObject* holder = scene->CreateObject("Quests");
    achievements = holder->AddComponent<AchievementsController>();
    daily = holder->AddComponent<DailyQuestsController>();
    scene->Begin();
  }
  void TearDown() override {
    scene.reset();
    engine::Resources::SetRoot(previousRoot);
  }

  std::string previousRoot;
  std::unique_ptr<engine::Scene> scene;
  // Both pointers are owned by the scene and stop being valid when TearDown resets it.
  AchievementsController* achievements = nullptr;
  DailyQuestsController* daily = nullptr;
};

TEST_F(QuestsContentTest, AchievementsFileDefinesEveryReportedIdWithRisingTiers) {
  // Loading problems are logged with the file's name, so finding the name here means that
  // something was reported.
  EXPECT_EQ(engine::Log::Recent().find("achievementsData"), std::string::npos) << engine::Log::Recent();
  EXPECT_EQ(achievements->achievementItemsList.size(), kReportedAchievements.size());
  for (const std::string& id : kReportedAchievements) {
    SCOPED_TRACE(id);
    const AchievementItemModel* achievement = achievements->FindAchievement(id);
    ASSERT_NE(achievement, nullptr);
    // Read from the raw record because rewardTypesList covers the current tier alone, while this
    // test walks through the whole list.
    const auto& tiers = achievement->achievementData["tiers"];
    ASSERT_FALSE(tiers.empty());
    // Starting from 0 also demands a positive first target. Equal targets fail, as a tier must ask
    // for more than the one before.
    int previousTarget = 0;
    for (size_t level = 0; level < tiers.size(); ++level) {
      const int target = tiers[level]["target"].get<int>();
      EXPECT_GT(target, previousTarget) << "tier " << level;
      previousTarget = target;
      int paid = 0;
      for (const auto& [name, amount] : tiers[level]["reward"].items()) {
        // Unknown names give an empty result. NONE parses but is rejected too, because it stands
        // for no payable currency.
        const std::optional<ACHIEVEMENT_REWARD_TYPE> type = ParseAchievementRewardType(name);
        ASSERT_TRUE(type && *type != ACHIEVEMENT_REWARD_TYPE::NONE) << name;
        ASSERT_TRUE(amount.is_number_integer()) << name;
        // Counts positive amounts instead of adding them up, so a negative amount cannot cancel
        // out a positive one.
        paid += amount.get<int>() > 0 ? 1 : 0;
      }
      EXPECT_GT(paid, 0) << "tier " << level << " pays nothing";
    }
  }
}

TEST_F(QuestsContentTest, DailyQuestsFileDefinesEveryReportedIdAndReachableChests) {
  EXPECT_EQ(engine::Log::Recent().find("dailyQuestsData"), std::string::npos) << engine::Log::Recent();
  EXPECT_EQ(daily->dailyQuestsItemsList.size(), kReportedDailyQuests.size());
  int starsOfTheDay = 0;
  for (const std::string& id : kReportedDailyQuests) {
    SCOPED_TRACE(id);
    const DailyQuestItemModel* quest = nullptr;
    for (const DailyQuestItemModel& candidate : daily->dailyQuestsItemsList) {
      if (candidate.questID == id) quest = &candidate;
    }
    // Stops the test here, as the lines below dereference the pointer.
    ASSERT_NE(quest, nullptr);
    EXPECT_GT(quest->GetDailyQuestGoal(), 0);
    EXPECT_GT(quest->dailyQuestReward, 0);
    starsOfTheDay += quest->dailyQuestReward;
  }
  int previousStars = 0;
  for (int chest = 0; chest < DailyQuestsController::chestsCount; ++chest) {
    SCOPED_TRACE(chest);
    const std::optional<DailyQuestChestReward> reward = daily->GetChestReward(chest);
    ASSERT_TRUE(reward);
    // Chest targets must rise strictly from above 0, which leaves the last one in previousStars
    // for the checks after the loop.
    EXPECT_GT(reward->targetStars, previousStars);
    previousStars = reward->targetStars;
    EXPECT_GT(reward->gold + reward->gems + reward->crystals, 0);
  }
  // The last chest fills the bar, and a full day of quests reaches it.
  EXPECT_EQ(previousStars, static_cast<int>(DailyQuestsController::starsForFullBar));
  // If the quests of one day paid fewer stars than this, the last chest could not be reached by
  // claiming quests before the reset.
  EXPECT_GE(starsOfTheDay, previousStars);
}

}  // namespace
