/*
 * Builds the list of achievements from the data file and is the way in for progress reports and
 * claims. Each usable record becomes an AchievementItemModel that restores its own stored state;
 * calls by id find that model, pass the work on and emit achievementsChanged. Paying a reward goes
 * through GrantAchievementReward, which ties the claim and the currency payments into one
 * preference transaction. The normal and doubled claims differ only in the multiplier they hand to
 * it.
 */
#include "game/quests/AchievementsController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/quests/QuestDataFile.h"

namespace {

constexpr const char* kResourcePath = "JSON/achievementsData";
constexpr const char* kListKey = "achievementList";

// Every tier needs a numeric target: a record without one could never be shown or reached sensibly.
bool IsUsableRecord(const nlohmann::ordered_json& record) {
  if (!record.is_object()) return false;
  auto tiers = record.find("tiers");
  if (tiers == record.end() || !tiers->is_array()) return false;
  // An empty tiers array passes this test; such an achievement has no tier to reach and so never
  // becomes claimable.
  return std::all_of(tiers->begin(), tiers->end(), [](const nlohmann::ordered_json& tier) {
    return tier.is_object() && tier.contains("target") && tier["target"].is_number();
  });
}

}  // namespace

void AchievementsController::Awake() {
  if (instance != nullptr && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  LoadAchievementItems();
}

void AchievementsController::OnDestroy() {
  // A duplicate destroyed by Awake must not clear the pointer to the instance that is still in
  // use.
  if (instance == this) instance = nullptr;
}

void AchievementsController::LoadAchievementItems() {
  // Clearing destroys the models, so pointers obtained from FindAchievement before a reload must
  // not be used after it.
  achievementItemsList.clear();
  achievementsDataJSON = nlohmann::ordered_json::object();
  std::optional<nlohmann::ordered_json> document = QuestDataFile::Load(kResourcePath, kListKey);
  if (!document) return;
  achievementsDataJSON = std::move(*document);
  // The keys of the list object are the achievement ids; ordered_json keeps them in file order,
  // which the list takes over.
  for (const auto& [id, record] : achievementsDataJSON[kListKey].items()) {
    if (!IsUsableRecord(record)) {
      engine::Log::Warning("\"{}\": achievement \"{}\" needs \"tiers\" with a numeric \"target\" each; skipped",
                           kResourcePath, id);
      continue;
    }
    achievementItemsList.emplace_back(id, record);
    // Restores the state on the element already in the list, which may also move a finished
    // achievement on to a newly added tier.
    achievementItemsList.back().LoadAchievementData();
  }
  achievementsChanged.Emit();
}

void AchievementsController::UpdateAchievementProgress(const std::string& id, int n) {
  if (AchievementItemModel* achievement = FindAchievement(id)) {
    achievement->UpdateAchievementProgress(n);
    // Emitted for every report on a known id, even one that left the progress as it was.
    achievementsChanged.Emit();
  } else {
    LogUnknownOnce(id);
  }
}

std::optional<std::map<ACHIEVEMENT_REWARD_TYPE, int>> AchievementsController::CollectAchievementReward(
    const std::string& achievementID) {
  AchievementItemModel* achievement = FindAchievement(achievementID);
  if (achievement == nullptr) {
    LogUnknownOnce(achievementID);
    return std::nullopt;
  }
  std::map<ACHIEVEMENT_REWARD_TYPE, int> rewards = achievement->CollectAchievementReward();
  // Also emitted when nothing was claimable and the map is empty.
  achievementsChanged.Emit();
  return rewards;
}

std::map<ACHIEVEMENT_REWARD_TYPE, int> AchievementsController::MultiplyRewards(
    const std::map<ACHIEVEMENT_REWARD_TYPE, int>& rewards, int multiplier) {
  std::map<ACHIEVEMENT_REWARD_TYPE, int> granted;
  for (const auto& [type, amount] : rewards) {
    if (type == ACHIEVEMENT_REWARD_TYPE::NONE) continue;  // shown in the cell, but worth nothing
    // Example: 50 gold and 2 gems at multiplier 2 become 100 gold and 4 gems.
    granted[type] = QuestDataFile::SaturatingMultiply(amount, multiplier);
  }
  return granted;
}

std::optional<std::map<ACHIEVEMENT_REWARD_TYPE, int>> AchievementsController::GrantAchievementReward(
    const std::string& achievementID, int multiplier) {
  // Checked before the claim, so CollectAchievementReward below finds the same id and its result
  // can be dereferenced without another test.
  if (FindAchievement(achievementID) == nullptr) {
    LogUnknownOnce(achievementID);
    return std::nullopt;
  }
  GameManager* gameManager = GameManager::instance;
  if (gameManager == nullptr) {
    // Claiming now would spend the tier with nobody to pay it: leave the reward waiting.
    engine::Log::Warning("achievement \"{}\": no GameManager to pay the reward; it stays claimable", achievementID);
    return std::map<ACHIEVEMENT_REWARD_TYPE, int>{};
  }
  // The next tier and the currencies it pays are stored together: a kill in between must neither
  // pay the tier twice nor spend it unpaid.
  engine::Prefs::Transaction transaction;
  // The transaction must already be open here, because the claim stores the new tier itself. It
  // also emits achievementsChanged, so listeners run before the currencies below are paid.
  std::optional<std::map<ACHIEVEMENT_REWARD_TYPE, int>> rewards = CollectAchievementReward(achievementID);
  std::map<ACHIEVEMENT_REWARD_TYPE, int> granted = MultiplyRewards(*rewards, multiplier);
  for (const auto& [type, amount] : granted) {
    switch (type) {
      case ACHIEVEMENT_REWARD_TYPE::GOLD: gameManager->MoreGold(static_cast<float>(amount)); break;
      case ACHIEVEMENT_REWARD_TYPE::GEMS: gameManager->MoreGems(amount); break;
      case ACHIEVEMENT_REWARD_TYPE::CRYSTALS: gameManager->MoreCrystals(amount); break;
      // MultiplyRewards has already dropped NONE; the case only completes the switch.
      case ACHIEVEMENT_REWARD_TYPE::NONE: break;
    }
  }
  // Reached with an empty map too: an achievement that was not claimable pays nothing and the
  // caller gets that empty map.
  transaction.Commit();
  return granted;
}

std::optional<std::map<ACHIEVEMENT_REWARD_TYPE, int>> AchievementsController::CollectNormalReward(
    const std::string& achievementID) {
  return GrantAchievementReward(achievementID, 1);
}

std::optional<std::map<ACHIEVEMENT_REWARD_TYPE, int>> AchievementsController::CollectDoubleRewardApproved(
    const std::string& achievementID) {
  return GrantAchievementReward(achievementID, 2);
}

std::string AchievementsController::GetAchievementIcon(const std::string& achievementID) const {
  // The first entry with the id wins, so later duplicates have no effect.
  for (const AchievementItemVisual& visual : achievementIconsList) {
    if (visual.achievementID == achievementID) return visual.achievementIcon;
  }
  return {};
}

std::string AchievementsController::GetRewardIcon(ACHIEVEMENT_REWARD_TYPE rewardType) const {
  for (const RewardItemVisual& visual : rewardItemVisualsList) {
    if (visual.rewardType == rewardType) return visual.rewardIcon;
  }
  return {};
}

AchievementItemModel* AchievementsController::FindAchievement(const std::string& achievementID) {
  // The returned pointer refers to an element of the vector and is valid only until the list is
  // rebuilt.
  for (AchievementItemModel& achievement : achievementItemsList) {
    if (achievement.achievementID == achievementID) return &achievement;
  }
  return nullptr;
}

const AchievementItemModel* AchievementsController::FindAchievement(const std::string& achievementID) const {
  for (const AchievementItemModel& achievement : achievementItemsList) {
    if (achievement.achievementID == achievementID) return &achievement;
  }
  return nullptr;
}

bool AchievementsController::HasClaimableAchievement() const {
  return std::any_of(achievementItemsList.begin(), achievementItemsList.end(),
                     [](const AchievementItemModel& achievement) { return achievement.IsClaimable(); });
}

void AchievementsController::LogUnknownOnce(const std::string& id) {
  // insert reports true only for an id not yet in the set. The set is not cleared by a reload, so
  // an id is logged once in this controller's lifetime.
  if (unknownIdsLogged.insert(id).second) {
    engine::Log::Warning("achievement \"{}\" is not in \"{}\": ignored", id, kResourcePath);
  }
}
