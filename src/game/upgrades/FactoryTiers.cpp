/*
 * Maps an upgrade tab to its configured tiers and its unlock counter, then derives the tier on
 * offer from the two. NextTier builds on NextTierIndex, which builds on UnlockedTier, so the
 * clamping there holds for both.
 */
#include "game/upgrades/FactoryTiers.h"

#include <algorithm>

#include "game/core/ConfigManager.h"
#include "game/core/ConfigRecords.h"
#include "game/core/GameManager.h"

const std::vector<ItemLock>* FactoryTiers::Tiers(TYPE tab) {
  const GameManager* gm = GameManager::instance;
  if (!gm || !gm->configManager) return nullptr;
  const TurretLockConfig& locks = gm->configManager->turretLockConfig;
  switch (tab) {
    case TYPE::ATK: return &locks.ATK;
    case TYPE::HP: return &locks.DEFENSE;
    case TYPE::COIN: return &locks.RESOURCE;
    case TYPE::SATELLITE: return &locks.ALLIES;
  }
  return nullptr;
}

int FactoryTiers::TierCount(TYPE tab) {
  const std::vector<ItemLock>* tiers = Tiers(tab);
  return tiers ? static_cast<int>(tiers->size()) : 0;
}

// Returns a reference, so a caller can raise the counter in place; CounterKey must keep the same
// pairing of tabs.
int& FactoryTiers::Counter(GameManager& gm, TYPE tab) {
  switch (tab) {
    case TYPE::ATK: return gm.turretUnlockAtkLevel;
    case TYPE::HP: return gm.turretUnlockHpLevel;
    case TYPE::COIN: return gm.turretUnlockResourceLevel;
    case TYPE::SATELLITE: break;
  }
  return gm.turretUnlockAlliesLevel;
}

const char* FactoryTiers::CounterKey(TYPE tab) {
  switch (tab) {
    case TYPE::ATK: return "TurretUnlockAtkLevel";
    case TYPE::HP: return "TurretUnlockHpLevel";
    case TYPE::COIN: return "TurretUnlockResourceLevel";
    case TYPE::SATELLITE: break;
  }
  return "TurretUnlockAlliesLevel";
}

int FactoryTiers::UnlockedTier(TYPE tab) {
  GameManager* gm = GameManager::instance;
  const int count = TierCount(tab);
  // An empty list must leave here: std::clamp is undefined when its upper bound, here -1, is below
  // the lower.
  if (!gm || count == 0) return 0;
  // With 4 tiers a counter of 9 reads as 3 and one of -2 as 0.
  return std::clamp(Counter(*gm, tab), 0, count - 1);
}

int FactoryTiers::NextTierIndex(TYPE tab) {
  const int next = UnlockedTier(tab) + 1;
  // With 4 tiers, unlocked tier 2 offers 3, and tier 3 gives -1.
  return next < TierCount(tab) ? next : -1;
}

const ItemLock* FactoryTiers::NextTier(TYPE tab) {
  const int next = NextTierIndex(tab);
  const std::vector<ItemLock>* tiers = Tiers(tab);
  return next >= 0 && tiers ? &(*tiers)[static_cast<size_t>(next)] : nullptr;
}
