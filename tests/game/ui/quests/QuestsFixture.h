#pragma once
// The real scene with the quests pop-up over a clean store and the game's own assets, past the
// tutorial. Tests set the UTC clock, the stored quest and achievement states and the currencies
// before the start, then open the pop-up from the home screen and drive it by name and by frames.

#include <map>
#include <stdexcept>
#include <string>

#include "../HomeFixture.h"
#include "engine/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdService.h"
#include "game/core/DateTimeText.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/services/AdsControl.h"
#include "game/ui/battleend/AdView.h"
#include "game/ui/quests/AchievementCellController.h"
#include "game/ui/quests/AchievementsMultiplierPopUpController.h"
#include "game/ui/quests/AchievementsPopUpController.h"
#include "game/ui/quests/DailyQuestCellController.h"
#include "game/ui/quests/DailyQuestsChestButtonController.h"
#include "game/ui/quests/DailyQuestsPopUpController.h"
#include "game/ui/quests/QuestsPopUpController.h"

class QuestsFixture : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    engine::AdService::Reset();
  }
  void TearDown() override {
    HomeFixture::TearDown();
    engine::AdService::Reset();
  }

  struct Quests {
    std::string now = "2024/03/10 12:00:00";
    std::string periodStart;                   // empty: stamped at the start
    std::map<std::string, engine::Vector3> daily;  // "DAILY_QUEST_" + id
    std::map<std::string, engine::Vector3> achievements;  // "ACHIEVEMENT_" + id
    int stars = 0;
    std::vector<bool> chests;
  };

  void StartQuests(const Quests& q) {
    engine::Clock::SetUtc(*DateTimeText::Parse(q.now));
    if (!q.periodStart.empty()) engine::Prefs::SetString(DailyQuestsController::startTimeKey, q.periodStart);
    for (const auto& [id, v] : q.daily) StoredValues::SetVector3("DAILY_QUEST_" + id, v);
    for (const auto& [id, v] : q.achievements) StoredValues::SetVector3("ACHIEVEMENT_" + id, v);
    if (q.stars) engine::Prefs::SetInt(DailyQuestsController::starsKey, q.stars);
    if (!q.chests.empty()) StoredValues::SetBoolArray(DailyQuestsController::chestsClaimedKey, q.chests);
    Start({});
  }

  // The achievements button, as a player taps it.
  void OpenQuests() {
    ASSERT_TRUE(Tap("achievementsButton"));
    Frames(2);
  }
  void OpenAchievements() {
    OpenQuests();
    ASSERT_TRUE(Tap("achievementsInActiveTabBtn"));
    Frames(2);
  }

  void WaitForAds() {
    for (int i = 0; i < 600 && !(AdsControl::instance && engine::AdService::IsLoaded(AdsControl::instance->rewardedUnitId)); ++i)
      Frames(1);
    ASSERT_TRUE(engine::AdService::IsLoaded(AdsControl::instance->rewardedUnitId)) << "the rewarded unit never loaded";
  }

  DailyQuestsController* daily() const { return DailyQuestsController::instance; }
  AchievementsController* achievements() const { return AchievementsController::instance; }
  const DailyQuestItemModel& Quest(const std::string& id) const {
    for (const DailyQuestItemModel& q : daily()->dailyQuestsItemsList)
      if (q.questID == id) return q;
    throw std::runtime_error("no daily quest " + id);
  }
  const AchievementItemModel& Achievement(const std::string& id) const { return *achievements()->FindAchievement(id); }
  bool Shown(const std::string& path) const {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  bool BadgeShown() const { return Shown("achievementsButton/AchievementsButtonNotificationController/notificationIcon"); }
  std::string ChestLook(int n) const {
    const std::string chest = "DailyQuestsChest:" + std::to_string(n) + "/";
    if (Shown(chest + "chestOpenStateObject")) return "opened";
    if (Shown(chest + "chestCompletedStateObject")) return "claimable";
    if (Shown(chest + "chestIdleStateObject")) return "idle";
    return "none";
  }
  // Currencies are credited when their 1 s count-up ends.
  void LetCurrenciesArrive() { Seconds(1.2f); }
};
