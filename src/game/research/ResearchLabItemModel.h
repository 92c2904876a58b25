#pragma once
// One research item of the lab: its level, the value it gives at that level and the next one,
// and the price and duration of the next level. The lab owns the items; readers elsewhere only
// look at currentValue. Levels rise only when a running research of the item finishes.

#include <string>

#include "engine/Clock.h"
#include "game/research/ResearchItemRecord.h"

class ResearchLabData;

class ResearchLabItemModel {
 public:
  // The item's column in the lab.
  enum class TYPE { GENERAL = 0, ATTACK = 1, DEFENSE = 2 };

  std::string researchItemName;
  int researchItemLevel = 0;
  double currentValue = 0;
  double nextValue = 0;  // -1 once the next level would pass the item's cap
  float researchItemCrystalsCost = 0;
  float researchItemTime = 0;  // minutes
  TYPE researchItemType = TYPE::GENERAL;

  ResearchItemRecord record;       // the item's numbers from the resource file
  ResearchLabData* lab = nullptr;  // the lab whose durations and timers the item uses

  // The stored level ("LAB_" + name); a missing or damaged (negative) value reads as 0.
  int GetResearchItemLevel() const;
  // Value, next value, price and duration from researchItemLevel.
  void RefreshValue();
  // Records a research of this item starting now (an item already running keeps its start).
  void StartResearchingTimer();
  // Moves (or adds) this item's start moment and saves the timers.
  void UpdateResearchingTimer(engine::UtcTime newTime);
  // One level done: stored, announced, reported to the quests and achievements, recomputed.
  void UpgradeResearchLevel();

  bool IsComplete() const { return nextValue == -1; }
  std::string LevelKey() const { return "LAB_" + researchItemName; }

  // "GENERAL", "ATTACK", "DEFENSE": the column names of the resource file.
  static const char* TypeName(TYPE type);
};
