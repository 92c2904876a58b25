#pragma once
// The Factory's tiers per upgrade tab: which configured tier list and which tier counter of the game
// controller (and its store key) belong to a tab, the highest unlocked tier and the tier on offer.
// The Factory view, its badge and the battle board all read them here, so they always agree on what
// is unlocked and what is for sale.

#include <vector>

#include "game/upgrades/UpgradeItemModel.h"

struct ItemLock;
class GameManager;

class FactoryTiers {
 public:
  using TYPE = UpgradeItemModel::TYPE;

  // The tab's tier list in the configuration; null without a game controller or configuration.
  static const std::vector<ItemLock>* Tiers(TYPE tab);
  static int TierCount(TYPE tab);
  // The game controller's counter for the tab ("tiers bought").
  static int& Counter(GameManager& gm, TYPE tab);
  // "TurretUnlockAtkLevel", "TurretUnlockHpLevel", "TurretUnlockResourceLevel", "TurretUnlockAlliesLevel".
  static const char* CounterKey(TYPE tab);
  // The highest unlocked tier: the counter held to the tiers that exist (tier 0 is always open), so a
  // damaged stored counter neither hides the free tier nor offers a tier past the last one.
  static int UnlockedTier(TYPE tab);
  // The tier on offer, null when every tier is unlocked.
  static const ItemLock* NextTier(TYPE tab);
  static int NextTierIndex(TYPE tab);  // -1 when every tier is unlocked
};
