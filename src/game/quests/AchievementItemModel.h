#pragma once
// One achievement: its tier, the progress towards the current tier's target and whether its last
// tier was claimed. The tiers come from the achievement's record in the achievements file; the state
// is stored under "ACHIEVEMENT_" + id as a vector (level, progress, finished 1/0).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

enum class ACHIEVEMENT_REWARD_TYPE { NONE = 0, GOLD = 1, GEMS = 2, CRYSTALS = 3 };

// The member name ("GOLD") and back; a name that is no member (exact case) gives nothing.
std::string ToName(ACHIEVEMENT_REWARD_TYPE value);
std::optional<ACHIEVEMENT_REWARD_TYPE> ParseAchievementRewardType(std::string_view name);

class AchievementItemModel {
 public:
  AchievementItemModel(std::string id, nlohmann::ordered_json record);

  std::string achievementID;
  std::map<ACHIEVEMENT_REWARD_TYPE, int> rewardTypesList;  // rewards of the current tier
  int achievementLevel = 0;
  int achievementCurrentLevelProgress = 0;
  bool isMaxLevel = false;
  bool isCurrentTargetReached = false;
  bool isAchievementFinished = false;
  nlohmann::ordered_json achievementData;  // the record from the file ("tiers", flags)

  // Reads the stored state, recomputes the reached flags and loads the current tier's rewards.
  void LoadAchievementData();
  // Adds (cumulative) or raises to (non-cumulative) the progress; stores when progressToAdd > 0.
  void UpdateAchievementProgress(int progressToAdd);
  // The current tier's target, or 0 when the level is past the last tier.
  int GetAchievementGoal() const;
  void LoadAchievementRewards();
  // Claims the current tier: its rewards, or an empty map when the target is not reached (or the
  // achievement is already finished). Grants nothing itself.
  std::map<ACHIEVEMENT_REWARD_TYPE, int> CollectAchievementReward();
  void SaveAchievementData() const;

  std::string StoredKey() const { return "ACHIEVEMENT_" + achievementID; }
  // Reached and not yet claimed: what the home badge and the tutorial look for.
  bool IsClaimable() const { return isCurrentTargetReached && !isAchievementFinished; }

 private:
  int TierCount() const;
  bool IsProgressCumulative() const;
  bool IsTierCumulative() const;
  std::map<ACHIEVEMENT_REWARD_TYPE, int> TierRewards(int level) const;
};
