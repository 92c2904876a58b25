#pragma once
// The four lists of live upgrade lines (attack, health, coin, satellite), built from the turret's
// configuration in array order, so that a line's position in its list is its position in
// TurretConfig. The turret, the enemies and the weapons read a line's currentValue by position;
// the upgrade board and the Factory buy levels on the lines themselves.

#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "game/core/ConfigRecords.h"
#include "game/upgrades/UpgradeItemModel.h"

class ConfigManager;
class GameManager;

class DataManager : public engine::Component {
 public:
  // Scene-set; when null, GameManager's configManager is used.
  ConfigManager* configManager = nullptr;

  // The lines were recomputed or a level was bought: what shows them refreshes.
  engine::Signal<> valuesChanged;

  // Follows the game controller: built once the stored data is read, back to in-battle level 0 on
  // the way home, recomputed when research or cards change.
  void ListenTo(GameManager& gm);

  // Built once by InitData; the models keep their places afterwards, so views may point at them.
  std::vector<UpgradeItemModel> turretAttackUpgradeData;
  std::vector<UpgradeItemModel> turretHpUpgradeData;
  std::vector<UpgradeItemModel> turretCoinUpgradeData;
  std::vector<UpgradeItemModel> turretSatelliteUpgradeData;

  // Builds the four lists from the configuration manager's turretConfig (empty lists, logged, when
  // there is none), each line at its stored permanent level.
  void InitData();
  void InitData(const TurretConfig& config);
  // Every line back to in-battle level 0, recomputed (the way home).
  void Refresh();
  // Every line recomputed with its levels unchanged (after research or card changes).
  void UpdateValues();

  std::vector<UpgradeItemModel>& GetList(UpgradeItemModel::TYPE type);
  const std::vector<UpgradeItemModel>& GetList(UpgradeItemModel::TYPE type) const;
  // Line index of that list; null when the list has no such line.
  UpgradeItemModel* GetItem(UpgradeItemModel::TYPE type, int index);
  // currentValue of line index of that list; 0 when the list has no such line (a line missing from
  // the configuration then switches its effect off instead of reading past the list).
  double GetValue(UpgradeItemModel::TYPE type, int index) const;
  // The first line named nameID in any list, searched attack, health, coin, satellite; null if none.
  UpgradeItemModel* FindItem(const std::string& nameID);

 private:
  std::vector<engine::Connection> links;

  template <typename F>
  void ForEachLine(F&& f);
};
