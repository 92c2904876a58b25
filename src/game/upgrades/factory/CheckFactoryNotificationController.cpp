/*
 * Switches the Factory badge on while something there can be bought with what the player has.
 * Update polls at an interval, and only with the game loaded and the home bar on screen.
 * SomethingAffordable looks first at the visible Factory rows, then at the next tier of each
 * watched type.
 */
#include "game/upgrades/factory/CheckFactoryNotificationController.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/ConfigRecords.h"
#include "game/core/GameManager.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/FactoryTiers.h"

void CheckFactoryNotificationController::Update() {
  const GameManager* gm = GameManager::instance;
  if (!gm || !gm->isEverythingLoaded) return;
  const BottomHomeTab* bar = gm->uiManager ? gm->uiManager->homeTab : nullptr;
  if (!bar || !bar->IsShown()) return;
  // Time counts only while the bar is shown, so the interval pauses during a battle.
  timePassed += engine::Time::deltaTime;
  if (timePassed < kCheckInterval) return;
  timePassed = 0;
  ui::SetActive(notificationObj, false);
  if (SomethingAffordable()) ui::SetActive(notificationObj, true);
}

bool CheckFactoryNotificationController::SomethingAffordable() const {
  auto watched = [this](UpgradeItemModel::TYPE type) {
    return std::find(typeOfUpgradesToCheck.begin(), typeOfUpgradesToCheck.end(), type) != typeOfUpgradesToCheck.end();
  };
  // The rows keep their own flag current every frame while they are active.
  for (const UpgradeItem* row : UpgradeItem::upgradeItems) {
    // An inactive row is skipped because its flag may be out of date.
    if (row->type != UpgradeItem::TYPE::FACTORY || !row->gameObject()->activeInHierarchy() || !row->isAvailableToBuy)
      continue;
    if (row->currentData && watched(row->currentData->type) && !row->currentData->nameID.empty()) return true;
  }
  const GameManager* gm = GameManager::instance;
  const float gold = gm ? gm->currentGold : 0.0f;
  // A type with every tier unlocked has no next tier and is passed over; gold equal to the price
  // is enough.
  for (UpgradeItemModel::TYPE type : typeOfUpgradesToCheck)
    if (const ItemLock* next = FactoryTiers::NextTier(type); next && gold >= static_cast<float>(next->unlockPrice))
      return true;
  return false;
}
