/*
 * Tracks one daily quest: progress towards a single target, then one collection of its reward.
 * Loading restores progress, the reached flag and the collected flag from a stored vector, in that
 * order, then checks the progress against the target in the quest's record. Collecting returns the
 * rewards and records that they were taken; paying them is left to the caller.
 */
#include "game/quests/DailyQuestItemModel.h"

#include <algorithm>
#include <utility>

#include "game/core/StoredValues.h"
#include "game/quests/QuestDataFile.h"
#include "game/core/EnumNames.h"

namespace {
constexpr auto kRewardTypeNames = MakeEnumNames<DAILY_QUEST_REWARD_TYPE>({"NONE", "STARS"});
// Fails the build when an enumerator is added after STARS without a name.
static_assert(kRewardTypeNames.size() == static_cast<size_t>(DAILY_QUEST_REWARD_TYPE::STARS) + 1);
}  // namespace

std::string ToName(DAILY_QUEST_REWARD_TYPE value) { return kRewardTypeNames.NameOrNumber(value); }

std::optional<DAILY_QUEST_REWARD_TYPE> ParseDailyQuestRewardType(std::string_view name) {
  return kRewardTypeNames.Parse(name);
}

DailyQuestItemModel::DailyQuestItemModel(std::string id, nlohmann::ordered_json record)
    : questID(std::move(id)), questData(std::move(record)) {}

void DailyQuestItemModel::LoadQuestData() {
  const engine::Vector3 stored = StoredValues::GetVector3(StoredKey());
  dailyQuestProgress = std::max(0, QuestDataFile::StoredInt(stored.x));
  isTargetReached = stored.y == 1.0f;
  isQuestRewardCollected = stored.z == 1.0f;
  // Adding 0 applies the file's current target without storing: if the target dropped from 10 to
  // 5, a saved progress of 7 becomes 5 and counts as reached.
  UpdateQuestProgress(0);
  LoadQuestRewards();
}

void DailyQuestItemModel::UpdateQuestProgress(int progressToAdd) {
  dailyQuestProgress = QuestDataFile::SaturatingAdd(dailyQuestProgress, progressToAdd);
  const int target = GetDailyQuestGoal();
  if (dailyQuestProgress >= target) {
    // Progress is held at the target: at 4 of 5, adding 3 gives 7, stored as 5. The reached flag
    // is only ever set here, not cleared.
    dailyQuestProgress = target;
    isTargetReached = true;
  }
  if (progressToAdd > 0) SaveDailyQuestData();
}

int DailyQuestItemModel::GetDailyQuestGoal() const { return QuestDataFile::MemberInt(questData, "target"); }

void DailyQuestItemModel::LoadQuestRewards() {
  // Reset first, so a record without a reward does not keep an earlier amount.
  dailyQuestReward = 0;
  auto reward = questData.find("reward");
  if (reward != questData.end()) dailyQuestReward = QuestDataFile::MemberInt(*reward, "STARS");
}

std::map<DAILY_QUEST_REWARD_TYPE, int> DailyQuestItemModel::CollectDailyQuestReward() {
  // Collecting twice in one day would pay the stars twice.
  if (!isTargetReached || isQuestRewardCollected) return {};
  std::map<DAILY_QUEST_REWARD_TYPE, int> result = Rewards();
  // The flag is set and stored before the rewards are handed back, so a second call returns an
  // empty map.
  isQuestRewardCollected = true;
  SaveDailyQuestData();
  return result;
}

void DailyQuestItemModel::SaveDailyQuestData() const {
  StoredValues::SetVector3(StoredKey(), {static_cast<float>(dailyQuestProgress), isTargetReached ? 1.0f : 0.0f,
                                         isQuestRewardCollected ? 1.0f : 0.0f});
}

std::map<DAILY_QUEST_REWARD_TYPE, int> DailyQuestItemModel::Rewards() const {
  std::map<DAILY_QUEST_REWARD_TYPE, int> rewards;
  auto reward = questData.find("reward");
  // A missing or malformed reward gives an empty map, yet the quest can still be collected.
  if (reward == questData.end() || !reward->is_object()) return rewards;
  for (const auto& [name, amount] : reward->items()) {
    if (!amount.is_number()) continue;
    if (std::optional<DAILY_QUEST_REWARD_TYPE> type = ParseDailyQuestRewardType(name)) {
      rewards[*type] = QuestDataFile::ToInt(amount);
    }
  }
  return rewards;
}
