#pragma once
// Today's daily quests from "JSON/dailyQuestsData", the stars they earned and the five star chests.
// Scene singleton: the first instance becomes `instance`, later ones destroy their own object.
//
// The day is the UTC calendar day: a period starts at 00:00:00 UTC and the next one at the
// following 00:00:00 UTC. UTC needs no time-zone data, has no daylight-saving jumps (a local
// midnight could happen twice or not at all) and cannot be stretched by changing the device's time
// zone; the stored start time, the boundary and the countdown all use engine::Clock::UtcNow().
// The period is evaluated at start-up (Awake) and then every frame (Update): a game left running
// across midnight starts the new day at 00:00 UTC, once, as a game started after midnight does. A
// clock set back before the stored start keeps the current period.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "game/quests/DailyQuestItemModel.h"

struct DailyQuestChestReward {
  int targetStars = 0;
  int gold = 0;
  int gems = 0;
  int crystals = 0;
};

class DailyQuestsController : public engine::Component {
 public:
  static inline DailyQuestsController* instance = nullptr;

  static constexpr int chestsCount = 5;
  static constexpr float starsForFullBar = 100;

  enum class ChestState { Idle, Claimable, Opened };

  std::vector<DailyQuestItemModel> dailyQuestsItemsList;  // in file order
  nlohmann::ordered_json dailyQuestsDataJSON;
  int CurrentDailyQuestStars = 0;
  std::vector<bool> DailyQuestChestsClaimed = std::vector<bool>(chestsCount, false);
  engine::UtcTime currentDailyQuestStartTime{};
  engine::UtcTime currentMidnight{};  // end of the current period

  // Raised after any quest's progress or claim, the stars or a chest changed, and after a new day
  // cleared them: the pop-up and the home badge redraw from it.
  engine::Signal<> dailyQuestsChanged;

  void Awake() override;
  // Starts the new day once the clock reaches currentMidnight while the game runs.
  void Update() override;
  void OnDestroy() override;

  // Reads the file, decides whether a new day began since the stored start and loads the quests.
  void LoadDailyQuestsData();
  // Starts a new period now: deletes every quest state, the stars and the chest flags.
  void ResetDailyQuests();
  void LoadDailyQuestsItems();

  void UpdateDailyQuestProgress(const std::string& id, int n);
  // The quest's rewards (empty when not claimable); none for an unknown id. Adds no stars itself.
  std::optional<std::map<DAILY_QUEST_REWARD_TYPE, int>> CollectDailyQuestReward(const std::string& questID);
  // What a quest cell's claim does: collects and adds the stars. Returns the stars added.
  int ClaimDailyQuest(const std::string& questID);
  void UpdateDailyQuestStars(int starsToAdd);

  // Chest chestNum (0 to 4) of the file; none when the file does not define it (such a chest is
  // never claimable).
  std::optional<DailyQuestChestReward> GetChestReward(int chestNum) const;
  bool IsChestClaimed(int chestNum) const;
  ChestState GetChestState(int chestNum) const;
  // Opens a claimable chest: marks it, stores the flags and grants its gold, gems and crystals
  // through GameManager. Returns false (granting nothing) for a chest that is not claimable.
  bool OpenChest(int chestNum);

  // The star bar, 0 to 1 (full at 100 stars).
  float GetStarsBarValue() const;
  // Whole seconds from now to currentMidnight (0 once it has passed) and as "HH:mm:ss".
  int64_t GetSecondsUntilReset() const;
  std::string GetTimeLeftText() const;

  // The home badge's daily part: a claimable chest, or a quest with its target met and its reward
  // not collected.
  bool HasClaimableDailyQuestOrChest() const;

  // 00:00:00 UTC of the day after the one t lies in.
  static engine::UtcTime NextMidnight(engine::UtcTime t);

  static constexpr const char* startTimeKey = "currentDailyQuestStartTime";
  static constexpr const char* starsKey = "CurrentDailyQuestStars";
  static constexpr const char* chestsClaimedKey = "DailyQuestChestsClaimed";
  static constexpr const char* oldChestClaimedKey = "DailyQuestChestClaimed";

 private:
  DailyQuestItemModel* FindQuest(const std::string& questID);
  void LogUnknownOnce(const std::string& id);

  std::set<std::string> unknownIdsLogged;
};
