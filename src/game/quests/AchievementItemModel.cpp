/*
 * Holds one achievement's state and moves it through its tiers. Progress reports raise the
 * progress until the current tier's target is met; a claim then returns that tier's rewards and
 * steps to the next tier, or marks the achievement finished at the last one. Level, progress and
 * the finished flag are stored, while the reached and last-tier flags are worked out again on
 * load. LoadAchievementData has to run before the state means anything, since the constructor only
 * takes the id and the record.
 */
#include "game/quests/AchievementItemModel.h"

#include <algorithm>
#include <utility>

#include "game/core/StoredValues.h"
#include "game/quests/QuestDataFile.h"
#include "game/core/EnumNames.h"

namespace {
constexpr auto kRewardTypeNames = MakeEnumNames<ACHIEVEMENT_REWARD_TYPE>({"NONE", "GOLD", "GEMS", "CRYSTALS"});
// Names are matched to enumerators by position, so a new reward type needs its name in the same
// place.
static_assert(kRewardTypeNames.size() == static_cast<size_t>(ACHIEVEMENT_REWARD_TYPE::CRYSTALS) + 1);
}  // namespace

std::string ToName(ACHIEVEMENT_REWARD_TYPE value) { return kRewardTypeNames.NameOrNumber(value); }

std::optional<ACHIEVEMENT_REWARD_TYPE> ParseAchievementRewardType(std::string_view name) {
  return kRewardTypeNames.Parse(name);
}

AchievementItemModel::AchievementItemModel(std::string id, nlohmann::ordered_json record)
    : achievementID(std::move(id)), achievementData(std::move(record)) {}

void AchievementItemModel::LoadAchievementData() {
  const engine::Vector3 stored = StoredValues::GetVector3(StoredKey());
  // A negative level or progress can only come from a damaged value; it must not index the tiers.
  achievementLevel = std::max(0, QuestDataFile::StoredInt(stored.x));
  achievementCurrentLevelProgress = std::max(0, QuestDataFile::StoredInt(stored.y));
  isAchievementFinished = stored.z == 1.0f;
  isCurrentTargetReached = false;
  isMaxLevel = false;
  // Adding 0 recomputes the two flags cleared above against the file's current targets, without
  // writing to the store.
  UpdateAchievementProgress(0);
  LoadAchievementRewards();
}

void AchievementItemModel::UpdateAchievementProgress(int progressToAdd) {
  const int tierCount = TierCount();
  // Example: finished at level 2 when the file had 3 tiers. With 5 tiers now, 2 < 4 holds, so the
  // achievement reopens at level 3.
  if (isAchievementFinished && achievementLevel < tierCount - 1) {
    // The file gained tiers since the last one was claimed: carry on with the next one.
    isAchievementFinished = false;
    isCurrentTargetReached = false;
    isMaxLevel = false;
    achievementLevel += 1;
    if (!IsProgressCumulative()) achievementCurrentLevelProgress = 0;
    LoadAchievementRewards();
  }
  // A reached tier ignores further progress until it is claimed, unless tiers are cumulative and
  // the surplus counts towards the next one.
  if (isCurrentTargetReached && !IsTierCumulative()) return;

  if (IsProgressCumulative()) {
    achievementCurrentLevelProgress = QuestDataFile::SaturatingAdd(achievementCurrentLevelProgress, progressToAdd);
  } else {
    // Here the report is a best value, not an increment: at 40, a report of 25 leaves 40 and one
    // of 60 gives 60.
    achievementCurrentLevelProgress = std::max(achievementCurrentLevelProgress, progressToAdd);
  }

  // The level test matters because the goal past the last tier is 0, which any progress would
  // meet.
  if (achievementLevel < tierCount && achievementCurrentLevelProgress >= GetAchievementGoal()) {
    isCurrentTargetReached = true;
    isMaxLevel = achievementLevel == tierCount - 1;
  }
  if (progressToAdd > 0) SaveAchievementData();
}

int AchievementItemModel::GetAchievementGoal() const {
  if (achievementLevel < 0 || achievementLevel >= TierCount()) return 0;
  return QuestDataFile::MemberInt(achievementData["tiers"][achievementLevel], "target");
}

void AchievementItemModel::LoadAchievementRewards() { rewardTypesList = TierRewards(achievementLevel); }

std::map<ACHIEVEMENT_REWARD_TYPE, int> AchievementItemModel::CollectAchievementReward() {
  // A finished achievement keeps its reached flag; without this test its last tier could be paid
  // again and again.
  if (!isCurrentTargetReached || isAchievementFinished) return {};
  // Taken before the level moves on, since TierRewards looks up by level.
  std::map<ACHIEVEMENT_REWARD_TYPE, int> result = TierRewards(achievementLevel);
  if (isMaxLevel) {
    isAchievementFinished = true;
  } else {
    achievementLevel += 1;
    if (!IsTierCumulative()) achievementCurrentLevelProgress = 0;
    // Must be cleared before the update below, which would otherwise return early for tiers that
    // are not cumulative. Example with cumulative tiers and targets 10 and 25: claiming the first
    // at progress 30 keeps the 30, so the second is reached at once.
    isCurrentTargetReached = false;
    UpdateAchievementProgress(0);  // carried-over progress may already meet the next target
    LoadAchievementRewards();
  }
  // The update with 0 does not store, so the new level or finished flag is written here.
  SaveAchievementData();
  return result;
}

void AchievementItemModel::SaveAchievementData() const {
  StoredValues::SetVector3(StoredKey(), {static_cast<float>(achievementLevel),
                                         static_cast<float>(achievementCurrentLevelProgress),
                                         isAchievementFinished ? 1.0f : 0.0f});
}

int AchievementItemModel::TierCount() const {
  auto it = achievementData.find("tiers");
  if (it == achievementData.end() || !it->is_array()) return 0;
  return static_cast<int>(it->size());
}

bool AchievementItemModel::IsProgressCumulative() const {
  auto it = achievementData.find("isProgressComulative");
  return it != achievementData.end() && it->is_boolean() && it->get<bool>();
}

bool AchievementItemModel::IsTierCumulative() const {
  auto it = achievementData.find("isTierComulative");
  return it != achievementData.end() && it->is_boolean() && it->get<bool>();
}

std::map<ACHIEVEMENT_REWARD_TYPE, int> AchievementItemModel::TierRewards(int level) const {
  std::map<ACHIEVEMENT_REWARD_TYPE, int> rewards;
  if (level < 0 || level >= TierCount()) return rewards;
  const nlohmann::ordered_json& tier = achievementData["tiers"][level];
  auto reward = tier.find("reward");
  if (reward == tier.end() || !reward->is_object()) return rewards;
  for (const auto& [name, amount] : reward->items()) {
    if (!amount.is_number()) continue;
    // Reward names that match no enumerator are skipped, so the tier's other rewards still count.
    if (std::optional<ACHIEVEMENT_REWARD_TYPE> type = ParseAchievementRewardType(name)) {
      rewards[*type] = QuestDataFile::ToInt(amount);
    }
  }
  return rewards;
}
