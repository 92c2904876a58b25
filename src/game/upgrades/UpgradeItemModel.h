#pragma once
// One live upgrade line: a TurretConfig record with its permanent level (bought with gold, kept in
// the preference store under the record's nameID), its in-battle level (bought with coins, lost on
// the way home), its value now and one level higher with the research and card bonuses of its name,
// and the prices of the next level in coins and in gold.

#include <string>

#include "game/core/ConfigRecords.h"

class UpgradeItemModel {
 public:
  // Which TurretConfig array (and DataManager list) the line comes from.
  enum class TYPE { ATK = 0, HP = 1, COIN = 2, SATELLITE = 3 };

  int itemID = 0;
  std::string nameID;
  TYPE type = TYPE::ATK;
  int baseLevel = 0;
  int inGameLevel = 0;
  double currentValue = 0;
  double nextValue = 0;  // -1 when the next level would pass the line's cap
  float upgradeGold = 0;
  float upgradeCoin = 0;

  UpgradeItemData record;  // the line's record in TurretConfig

  UpgradeItemModel() = default;
  // A line at its stored permanent level and in-battle level 0, with its values computed.
  UpgradeItemModel(int itemID, const UpgradeItemData& record, TYPE type);

  // Recomputes currentValue, nextValue, upgradeCoin and upgradeGold from the two levels.
  void UpdateValue();
  void UpInGameLevel();
  // One permanent level more, saved at once.
  void UpBaseLevel();
  // The stored permanent level of nameID; a missing or damaged (non-int or negative) value reads 0.
  int GetBaseLevel() const;

  bool IsAtCap() const { return nextValue == -1; }
  static const char* TypeName(TYPE type);  // "ATK", "HP", "COIN", "SATELLITE"

 private:
  double ApplyBonuses(double x) const;
};
