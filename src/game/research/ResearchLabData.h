#pragma once
// The research lab: every research item of the resource file "JSON/researchLabData" in its three
// columns, the research slots owned and the running researches. A research costs crystals at once
// and finishes in wall-clock UTC time, so it also runs while the game is closed: each running
// research is kept as its start moment, and a check once a second (scaled game time) raises the
// level of every item whose time has run out. Other code reads an item's value by name.
//
// Scene singleton: the first instance becomes `instance`, later ones destroy their own object.
// Everything loads at creation; a missing or broken resource file is reported in the debug log and
// leaves the lab empty.
//
// Stored keys: "LAB_" + item name (level), "researchSlotsUnlocked" (slots owned) and
// "researchTimersData" (text array of name + "#.#" + start as "yyyy/MM/dd HH:mm:ss" UTC, in the
// order the researches were started).

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "game/research/ResearchLabItemModel.h"

class ResearchLabData : public engine::Component {
 public:
  static inline ResearchLabData* instance = nullptr;
  static constexpr const char* kResourcePath = "JSON/researchLabData";
  static constexpr const char* kTimersKey = "researchTimersData";
  static constexpr const char* kSlotsKey = "researchSlotsUnlocked";

  // The items of each column in file order. An item stays at its address until the next
  // LoadLabItems, so screens may keep pointers to it.
  std::vector<std::unique_ptr<ResearchLabItemModel>> GenerealResearchItems;
  std::vector<std::unique_ptr<ResearchLabItemModel>> AttackResearchItems;
  std::vector<std::unique_ptr<ResearchLabItemModel>> DefenseResearchItems;
  int currentResearchSlots = 1;
  int maxResearchSlots = 5;
  nlohmann::ordered_json researchDataJSON;  // the whole resource file (an object, or null when unusable)
  // Running researches: item name -> start moment (whole seconds, UTC), in the order they started.
  std::vector<std::pair<std::string, engine::UtcTime>> researchTimersData;
  std::vector<int> upgradeTime;         // minutes per level ("upgradeTime")
  std::vector<int> unlockSlotGemPrice;  // gem price of the next slot by slots owned
  int startUpgradeSlot = 1;
  // Scene-set: the game's own scene cannot run without the file, so there a missing or malformed
  // file, or one without its "labUpgradesList" object, stops the game (StartupError) instead of
  // leaving the lab empty.
  bool requireResourceFile = false;

  // What the lab tells its screens. researchStarted: a research of that item began (a slot filled);
  // researchTimerMoved: a running research's start moved (a time reduction); researchFinished: once
  // after a timer check that finished that many researches, after the upgrade values were refreshed;
  // researchSlotsChanged: the slots owned are now that many.
  engine::Signal<const std::string&> researchStarted;
  engine::Signal<const std::string&> researchTimerMoved;
  engine::Signal<int> researchFinished;
  engine::Signal<int> researchSlotsChanged;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void LoadLabItems();

  // Lookups. Names are exact (case-sensitive); the general, attack and defence columns are searched
  // in that order.
  ResearchLabItemModel* getResearchItemByName(const std::string& _researchItemName) const;
  float getTimeForResearch(const std::string& _researchItemName) const;  // minutes; 0 for an unknown name
  // The display text of a value of that item: percentages for the fraction items ("15%"), coins per
  // hundred for "COIN_BONUS" ("5"), the plain value otherwise; two decimals unless they are zero.
  static std::string getResearchValueAsText(double value, const std::string& _researchItemName);
  // "waveCrystalDoubleRate": the chance that a wave's crystal drop is doubled.
  float getWaveCrystalDoubleRate() const;

  // Slots.
  int getSlotUnlockCost() const;  // gem price of the next slot
  void SetResearchSlots(int value);
  int GetResearchSlots() const;  // stored slots owned, default "startUpgradeSlot"

  // The player's actions; the research screen and the tutorial call these.
  // Starts the next level of item: takes its crystals and fills a slot. Refused (false) when the
  // item is complete or already running, with a notice when crystals or free slots are lacking.
  bool TryStartResearch(ResearchLabItemModel& item);
  // Shortens a running research (the reward of an advertisement or a tutorial step): with less than
  // 10 minutes left it finishes at the next check, otherwise half of what is left, but at least 10
  // minutes, is taken off. False (nothing changes) when the item is not running or its time is up.
  bool ReduceResearchTime(const std::string& _researchItemName);
  // Minutes a reduction takes off when remainingMinutes are left.
  static float CalReductionMinutes(float remainingMinutes);
  // Buys the next slot for gems; false (nothing changes) at the maximum or with too few gems.
  bool TryBuyResearchSlot();

  // Running researches.
  bool IsResearching(const std::string& _researchItemName) const;
  std::optional<engine::UtcTime> GetResearchStart(const std::string& _researchItemName) const;
  int GetRunningResearchCount() const { return static_cast<int>(researchTimersData.size()); }
  // Minutes left of a running research, within [0, its duration] even when the clock was set back
  // before its start; 0 when it is not running.
  float GetRemainingResearchMinutes(const std::string& _researchItemName) const;
  // Sets (or adds) a start moment, cut to whole seconds as it is stored, and saves the timers.
  void SetResearchTimer(const std::string& _researchItemName, engine::UtcTime start);
  void SaveResearchTimers() const;

  // One pass of the timer check: finishes every research whose time has run out. Returns how many.
  int CheckResearchTimers();

 private:
  engine::Routine ResearchTimerCheck();
  void LoadResearchTimers();
  void LoadColumn(const nlohmann::ordered_json& list, ResearchLabItemModel::TYPE type,
                  std::vector<std::unique_ptr<ResearchLabItemModel>>& items);
  const std::vector<std::unique_ptr<ResearchLabItemModel>>* Columns(int i) const;

  engine::RoutineHandle timerCheck;
};
