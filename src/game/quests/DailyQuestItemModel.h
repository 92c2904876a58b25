#pragma once
// One daily quest: today's progress (capped at the target), whether the target was met and whether
// its stars were claimed. Stored under "DAILY_QUEST_" + id as a vector (progress, met 1/0,
// collected 1/0); the controller deletes these keys when a new day starts.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

enum class DAILY_QUEST_REWARD_TYPE { NONE = 0, STARS = 1 };

std::string ToName(DAILY_QUEST_REWARD_TYPE value);
std::optional<DAILY_QUEST_REWARD_TYPE> ParseDailyQuestRewardType(std::string_view name);

class DailyQuestItemModel {
 public:
  DailyQuestItemModel(std::string id, nlohmann::ordered_json record);

  std::string questID;
  int dailyQuestProgress = 0;
  bool isTargetReached = false;
  bool isQuestRewardCollected = false;
  int dailyQuestReward = 0;  // stars
  nlohmann::ordered_json questData;  // the record from the file ("target", "reward")

  void LoadQuestData();
  // Adds to the progress, capped at the target; stores when progressToAdd > 0.
  void UpdateQuestProgress(int progressToAdd);
  int GetDailyQuestGoal() const;
  void LoadQuestRewards();
  // The quest's rewards, marking it collected; an empty map when the target is not met or the
  // stars were already collected today.
  std::map<DAILY_QUEST_REWARD_TYPE, int> CollectDailyQuestReward();
  void SaveDailyQuestData() const;

  std::string StoredKey() const { return StoredKeyFor(questID); }
  static std::string StoredKeyFor(const std::string& id) { return "DAILY_QUEST_" + id; }
  bool IsClaimable() const { return isTargetReached && !isQuestRewardCollected; }

 private:
  std::map<DAILY_QUEST_REWARD_TYPE, int> Rewards() const;
};
