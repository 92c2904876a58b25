/*
 * Gathers upgrade, card and tier values through the global instances, which are looked up anew on
 * every call, so nothing here holds an old value. A missing source gives 0 or false.
 */
#include "game/battle/BattleValues.h"

#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/upgrades/DataManager.h"

namespace {
// Shared by the four line readers, which differ only in the list they name. The result is narrowed
// to float.
float Line(UpgradeItemModel::TYPE type, int index) {
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->dataManager) return 0;
  return static_cast<float>(gm->dataManager->GetValue(type, index));
}
}  // namespace

float BattleValues::AttackLine(int index) { return Line(UpgradeItemModel::TYPE::ATK, index); }
float BattleValues::HealthLine(int index) { return Line(UpgradeItemModel::TYPE::HP, index); }
float BattleValues::CoinLine(int index) { return Line(UpgradeItemModel::TYPE::COIN, index); }
float BattleValues::SatelliteLine(int index) { return Line(UpgradeItemModel::TYPE::SATELLITE, index); }

bool BattleValues::CardInSet(const std::string& cardName) {
  return CardsData::instance && CardsData::instance->IsCardInSet(cardName);
}

float BattleValues::CardValue(const std::string& cardName) {
  if (!CardInSet(cardName)) return 0;
  // CardInSet returned true, so the instance is known to exist; only the card itself still needs a
  // null test.
  const CardItemModel* card = CardsData::instance->GetCardItemData(cardName);
  return card ? static_cast<float>(card->currentValue) : 0.0f;
}

int BattleValues::AttackTier() { return GameManager::instance ? GameManager::instance->turretUnlockAtkLevel : 0; }
