/*
 * Runs one UTC day of daily quests: it reads their definitions from a JSON resource, keeps
 * progress, stars and chest flags in the stored preferences, and pays out stars and chests. Awake
 * loads the file and then either resets the period or loads the stored state; Update resets again
 * once the clock reaches currentMidnight. ClaimDailyQuest turns a met quest into stars, and enough
 * stars let OpenChest pay a chest through GameManager. LoadDailyQuestsItems fills the quest list,
 * the stars and the chest flags, so look-ups and claims need it to have run.
 */
#include "game/quests/DailyQuestsController.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Common.h"
#include "game/core/DateTimeText.h"
#include "game/core/GameManager.h"
#include "game/core/StoredValues.h"
#include "game/quests/QuestDataFile.h"

namespace {

constexpr const char* kResourcePath = "JSON/dailyQuestsData";
constexpr const char* kListKey = "dailyQuestsList";
constexpr const char* kChestsKey = "dailyQuestsChestRewardsList";

// contains must be tested before operator[], because on a const JSON object operator[] needs the
// key to exist. A record that fails is left out of the list, but ResetDailyQuests still deletes
// its stored key.
bool IsUsableQuest(const nlohmann::ordered_json& record) {
  return record.is_object() && record.contains("target") && record["target"].is_number();
}

bool IsUsableChest(const nlohmann::ordered_json& record) {
  return record.is_object() && record.contains("targetStars") && record["targetStars"].is_number();
}

// The stored start has whole seconds; keeping the same value in memory keeps the comparisons of
// this run identical to those of the next start.
engine::UtcTime WholeSeconds(engine::UtcTime t) { return std::chrono::floor<std::chrono::seconds>(t); }

}  // namespace

void DailyQuestsController::Awake() {
  if (instance != nullptr && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  // Set before loading, because loading emits dailyQuestsChanged and a handler may reach for
  // instance.
  instance = this;
  LoadDailyQuestsData();
}

void DailyQuestsController::Update() {
  // The reset moves currentMidnight to a midnight after now, so this fires once per boundary; a
  // clock that jumped over several days also gives a single reset.
  if (engine::Clock::UtcNow() >= currentMidnight) ResetDailyQuests();
}

void DailyQuestsController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Strictly after t: 14:30 gives 00:00 of the next day, and exactly 00:00 gives the midnight 24
// hours later, not t itself.
engine::UtcTime DailyQuestsController::NextMidnight(engine::UtcTime t) {
  return std::chrono::floor<std::chrono::days>(t) + std::chrono::days{1};
}

void DailyQuestsController::LoadDailyQuestsData() {
  dailyQuestsDataJSON = nlohmann::ordered_json::object();
  if (std::optional<nlohmann::ordered_json> document = QuestDataFile::Load(kResourcePath, kListKey)) {
    dailyQuestsDataJSON = std::move(*document);
    const auto chests = dailyQuestsDataJSON.find(kChestsKey);
    int usableChests = 0;
    if (chests != dailyQuestsDataJSON.end() && chests->is_array()) {
      for (int i = 0; i < chestsCount && i < static_cast<int>(chests->size()); ++i) {
        if (IsUsableChest((*chests)[i])) ++usableChests;
      }
    }
    if (usableChests < chestsCount) {
      engine::Log::Warning("\"{}\": \"{}\" defines {} of the {} chests (each needs a numeric \"targetStars\")",
                           kResourcePath, kChestsKey, usableChests, chestsCount);
    }
  }

  const engine::UtcTime now = WholeSeconds(engine::Clock::UtcNow());
  std::optional<engine::UtcTime> start = StoredValues::GetDateTime(startTimeKey);
  // Unreadable text comes back as the smallest date-time; like a missing start it means we do not
  // know the period, and a fresh stamp keeps today's quests instead of wiping them.
  if (!start || *start == DateTimeText::MinValue()) {
    start = now;
    StoredValues::SetDateTime(startTimeKey, now);
  }
  currentDailyQuestStartTime = *start;
  currentMidnight = NextMidnight(now);

  // Example: at 10:00 on Tuesday currentMidnight is Wednesday 00:00. A start at Tuesday 00:00:00
  // is exactly 24 hours before it and keeps the period; one at Monday 23:59:59 is a second more
  // and begins a new one.
  bool newPeriod;
  if (*start < currentMidnight) {
    // More than a day before the coming midnight: the start lies before 00:00 today.
    newPeriod = currentMidnight - *start > std::chrono::hours{24};
  } else {
    // A start after the coming midnight means the clock was set back: keep the period.
    newPeriod = *start == currentMidnight;
  }
  if (newPeriod) {
    ResetDailyQuests();
  } else {
    LoadDailyQuestsItems();
  }
}

void DailyQuestsController::ResetDailyQuests() {
  // All of it or nothing: a kill half way must not keep yesterday's stars under today's start.
  engine::Prefs::Transaction transaction;
  // Walks the ids of the file instead of dailyQuestsItemsList, which is still empty when the reset
  // comes from LoadDailyQuestsData at start-up.
  const auto quests = dailyQuestsDataJSON.find(kListKey);
  if (quests != dailyQuestsDataJSON.end() && quests->is_object()) {
    for (const auto& [id, record] : quests->items()) engine::Prefs::DeleteKey(DailyQuestItemModel::StoredKeyFor(id));
  }
  const engine::UtcTime now = WholeSeconds(engine::Clock::UtcNow());
  currentDailyQuestStartTime = now;
  currentMidnight = NextMidnight(now);
  StoredValues::SetDateTime(startTimeKey, now);
  engine::Prefs::DeleteKey(starsKey);
  engine::Prefs::DeleteKey(oldChestClaimedKey);
  engine::Prefs::DeleteKey(chestsClaimedKey);
  // Has to follow the deletions: it reads the stars and chest flags back from the keys just
  // removed, so they come up as 0 and false. The login credit it gives falls inside the same
  // transaction.
  LoadDailyQuestsItems();
  transaction.Commit();
}

void DailyQuestsController::LoadDailyQuestsItems() {
  // Destroys the old records; a pointer returned by FindQuest does not survive this.
  dailyQuestsItemsList.clear();
  const auto quests = dailyQuestsDataJSON.find(kListKey);
  if (quests != dailyQuestsDataJSON.end() && quests->is_object()) {
    for (const auto& [id, record] : quests->items()) {
      if (!IsUsableQuest(record)) {
        engine::Log::Warning("\"{}\": daily quest \"{}\" needs a numeric \"target\"; skipped", kResourcePath, id);
        continue;
      }
      dailyQuestsItemsList.emplace_back(id, record);
      dailyQuestsItemsList.back().LoadQuestData();
    }
  }
  CurrentDailyQuestStars = StoredValues::GetIntIn(starsKey, 0, 0, std::numeric_limits<int>::max());
  DailyQuestChestsClaimed = StoredValues::GetBoolArray(chestsClaimedKey, false, chestsCount);
  DailyQuestChestsClaimed.resize(chestsCount, false);  // a shorter array from elsewhere still has five
  // Needs the filled list, because FindQuest searches it. It runs on each load, so a second start
  // on the same day counts again, up to the quest's target.
  UpdateDailyQuestProgress("LOGIN", 1);
  // Emitted even when there is no LOGIN quest, so listeners still redraw after a reset.
  dailyQuestsChanged.Emit();
}

void DailyQuestsController::UpdateDailyQuestProgress(const std::string& id, int n) {
  if (DailyQuestItemModel* quest = FindQuest(id)) {
    quest->UpdateQuestProgress(n);
    dailyQuestsChanged.Emit();
  } else {
    LogUnknownOnce(id);
  }
}

// No value means the id is unknown; an empty map means the quest exists but has nothing to pay
// now. ClaimDailyQuest relies on this difference to leave early.
std::optional<std::map<DAILY_QUEST_REWARD_TYPE, int>> DailyQuestsController::CollectDailyQuestReward(
    const std::string& questID) {
  DailyQuestItemModel* quest = FindQuest(questID);
  if (quest == nullptr) {
    LogUnknownOnce(questID);
    return std::nullopt;
  }
  std::map<DAILY_QUEST_REWARD_TYPE, int> rewards = quest->CollectDailyQuestReward();
  dailyQuestsChanged.Emit();
  return rewards;
}

int DailyQuestsController::ClaimDailyQuest(const std::string& questID) {
  // The "collected" mark and the stars it pays are stored together.
  engine::Prefs::Transaction transaction;
  std::optional<std::map<DAILY_QUEST_REWARD_TYPE, int>> rewards = CollectDailyQuestReward(questID);
  if (!rewards) return 0;
  int stars = 0;
  if (auto it = rewards->find(DAILY_QUEST_REWARD_TYPE::STARS); it != rewards->end()) stars = it->second;
  if (stars != 0) UpdateDailyQuestStars(stars);
  transaction.Commit();
  return stars;
}

void DailyQuestsController::UpdateDailyQuestStars(int starsToAdd) {
  CurrentDailyQuestStars = QuestDataFile::SaturatingAdd(CurrentDailyQuestStars, starsToAdd);
  engine::Prefs::SetInt(starsKey, CurrentDailyQuestStars);
  dailyQuestsChanged.Emit();
}

std::optional<DailyQuestChestReward> DailyQuestsController::GetChestReward(int chestNum) const {
  if (chestNum < 0 || chestNum >= chestsCount) return std::nullopt;
  const auto chests = dailyQuestsDataJSON.find(kChestsKey);
  // The bounds come first because indexing a const JSON array past its end is undefined. A file
  // with three chests yields none for numbers 3 and 4.
  if (chests == dailyQuestsDataJSON.end() || !chests->is_array() || chestNum >= static_cast<int>(chests->size())) {
    return std::nullopt;
  }
  const nlohmann::ordered_json& record = (*chests)[chestNum];
  if (!IsUsableChest(record)) return std::nullopt;
  DailyQuestChestReward reward;
  reward.targetStars = QuestDataFile::MemberInt(record, "targetStars");
  if (auto rewards = record.find("rewards"); rewards != record.end()) {
    reward.gold = QuestDataFile::MemberInt(*rewards, "GOLD");
    reward.gems = QuestDataFile::MemberInt(*rewards, "GEMS");
    reward.crystals = QuestDataFile::MemberInt(*rewards, "CRYSTALS");
  }
  return reward;
}

bool DailyQuestsController::IsChestClaimed(int chestNum) const {
  return chestNum >= 0 && chestNum < static_cast<int>(DailyQuestChestsClaimed.size()) &&
         DailyQuestChestsClaimed[chestNum];
}

DailyQuestsController::ChestState DailyQuestsController::GetChestState(int chestNum) const {
  // Opened is tested first, so a paid chest does not become claimable again however many stars
  // there are. The star target is inclusive: 20 stars are enough for a chest whose targetStars is
  // 20.
  if (IsChestClaimed(chestNum)) return ChestState::Opened;
  std::optional<DailyQuestChestReward> reward = GetChestReward(chestNum);
  if (reward && CurrentDailyQuestStars >= reward->targetStars) return ChestState::Claimable;
  return ChestState::Idle;
}

bool DailyQuestsController::OpenChest(int chestNum) {
  // The chest button only offers claimable chests; testing here too keeps a repeated tap or a
  // stray call from paying a chest twice or before its stars are reached.
  if (GetChestState(chestNum) != ChestState::Claimable) return false;
  // Checked before anything is marked, so a chest that cannot be paid keeps its claimable state.
  GameManager* gameManager = GameManager::instance;
  if (gameManager == nullptr) {
    engine::Log::Warning("daily chest {}: no GameManager to pay it; it stays closed", chestNum);
    return false;
  }
  // Dereferencing is valid here: GetChestState returns Claimable only when GetChestReward gave a
  // value.
  const DailyQuestChestReward reward = *GetChestReward(chestNum);
  // The opened flag and the chest's currencies are stored together.
  engine::Prefs::Transaction transaction;
  DailyQuestChestsClaimed[chestNum] = true;
  StoredValues::SetBoolArray(chestsClaimedKey, DailyQuestChestsClaimed);
  gameManager->MoreGold(static_cast<float>(reward.gold));
  gameManager->MoreGems(reward.gems);
  gameManager->MoreCrystals(reward.crystals);
  transaction.Commit();
  dailyQuestsChanged.Emit();
  return true;
}

float DailyQuestsController::GetStarsBarValue() const {
  return std::clamp(static_cast<float>(CurrentDailyQuestStars) / starsForFullBar, 0.0f, 1.0f);
}

int64_t DailyQuestsController::GetSecondsUntilReset() const {
  // floor rounds down, so 59.9 seconds show as 59; a boundary already passed gives a negative
  // count, which becomes 0 below.
  const auto left = std::chrono::floor<std::chrono::seconds>(currentMidnight - engine::Clock::UtcNow());
  return std::max<int64_t>(0, left.count());
}

std::string DailyQuestsController::GetTimeLeftText() const {
  return Common::ConvertTimerHour(static_cast<float>(GetSecondsUntilReset()));
}

bool DailyQuestsController::HasClaimableDailyQuestOrChest() const {
  for (int chest = 0; chest < chestsCount; ++chest) {
    if (GetChestState(chest) == ChestState::Claimable) return true;
  }
  // The records mirror the stored states (every change is stored at once), and reading them
  // avoids decoding eleven stored vectors every frame.
  return std::any_of(dailyQuestsItemsList.begin(), dailyQuestsItemsList.end(),
                     [](const DailyQuestItemModel& quest) { return quest.IsClaimable(); });
}

// The pointer refers into dailyQuestsItemsList and is valid only until that list is loaded again;
// null means no usable quest has this id.
DailyQuestItemModel* DailyQuestsController::FindQuest(const std::string& questID) {
  for (DailyQuestItemModel& quest : dailyQuestsItemsList) {
    if (quest.questID == questID) return &quest;
  }
  return nullptr;
}

void DailyQuestsController::LogUnknownOnce(const std::string& id) {
  // insert reports true only for a new id, so an event sent many times warns once; the set is not
  // cleared on a new day.
  if (unknownIdsLogged.insert(id).second) {
    engine::Log::Warning("daily quest \"{}\" is not in \"{}\": ignored", id, kResourcePath);
  }
}
