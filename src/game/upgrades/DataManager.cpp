/*
 * Builds the upgrade lines from the configuration and keeps them current as the game controller's
 * signals arrive. Loading the saved data fills the lists, a battle reset clears the in-battle
 * levels, and stale bonuses cause a recompute. Lookups by position or name all go through GetList,
 * so the choice of list for a type is made in one place.
 */
#include "game/upgrades/DataManager.h"

#include "engine/Log.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"

namespace {

using TYPE = UpgradeItemModel::TYPE;

std::vector<UpgradeItemModel> BuildList(const std::vector<UpgradeItemData>& records, TYPE type) {
  std::vector<UpgradeItemModel> list;
  list.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) list.emplace_back(static_cast<int>(i), records[i], type);
  return list;
}

}  // namespace

template <typename F>
void DataManager::ForEachLine(F&& f) {
  for (auto* list : {&turretAttackUpgradeData, &turretHpUpgradeData, &turretCoinUpgradeData,
                     &turretSatelliteUpgradeData})
    for (UpgradeItemModel& line : *list) f(line);
}

void DataManager::ListenTo(GameManager& gm) {
  links.push_back(gm.savedDataLoaded.Connect([this] { InitData(); }));
  links.push_back(gm.battleTalliesReset.Connect([this] { Refresh(); }));
  links.push_back(gm.upgradeValuesStale.Connect([this] {
    // Recomputed before the signal goes out, so listeners read the new values.
    UpdateValues();
    valuesChanged.Emit();
  }));
}

void DataManager::InitData() {
  ConfigManager* config = configManager;
  if (config == nullptr && GameManager::instance != nullptr) config = GameManager::instance->configManager;
  if (config == nullptr) {
    engine::Log::Warning("DataManager: no configuration manager; there are no upgrade lines");
    // An empty configuration leaves four empty lists: GetItem then returns null and GetValue 0.
    InitData(TurretConfig{});
    return;
  }
  InitData(config->turretConfig);
}

// Assigning the lists destroys the previous lines, so pointers from an earlier GetItem or FindItem
// must not be used after this.
void DataManager::InitData(const TurretConfig& config) {
  turretAttackUpgradeData = BuildList(config.ATK, TYPE::ATK);
  turretHpUpgradeData = BuildList(config.HP, TYPE::HP);
  turretCoinUpgradeData = BuildList(config.COIN, TYPE::COIN);
  turretSatelliteUpgradeData = BuildList(config.SATELLITE, TYPE::SATELLITE);
}

void DataManager::Refresh() {
  ForEachLine([](UpgradeItemModel& line) {
    // Cleared before UpdateValue, which derives the values and the coin price from it; baseLevel,
    // the permanent level, is untouched.
    line.inGameLevel = 0;
    line.UpdateValue();
  });
}

void DataManager::UpdateValues() {
  ForEachLine([](UpgradeItemModel& line) { line.UpdateValue(); });
}

std::vector<UpgradeItemModel>& DataManager::GetList(TYPE type) {
  switch (type) {
    case TYPE::ATK: return turretAttackUpgradeData;
    case TYPE::HP: return turretHpUpgradeData;
    case TYPE::COIN: return turretCoinUpgradeData;
    case TYPE::SATELLITE: return turretSatelliteUpgradeData;
  }
  // Reached only by a value outside the enum.
  return turretAttackUpgradeData;
}

const std::vector<UpgradeItemModel>& DataManager::GetList(TYPE type) const {
  // The cast is harmless because GetList only picks a member and changes nothing.
  return const_cast<DataManager*>(this)->GetList(type);
}

UpgradeItemModel* DataManager::GetItem(TYPE type, int index) {
  std::vector<UpgradeItemModel>& list = GetList(type);
  // The negative test comes first because the cast would turn -1 into a huge index; a list of 5
  // lines accepts 0 to 4.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

double DataManager::GetValue(TYPE type, int index) const {
  const UpgradeItemModel* line = const_cast<DataManager*>(this)->GetItem(type, index);
  return line ? line->currentValue : 0.0;
}

UpgradeItemModel* DataManager::FindItem(const std::string& nameID) {
  for (TYPE type : {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE})
    for (UpgradeItemModel& line : GetList(type))
      if (line.nameID == nameID) return &line;
  return nullptr;
}
