/*
 * Polls the card unlock each frame and switches the tab's looks to match, while the badge is kept
 * current after the unlock too.
 */
#include "game/ui/cards/CardsButtonTabController.h"

#include "engine/scene/GameObject.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"

void CardsButtonTabController::Update() {
  if (dropLevelBadge) {
    const bool show = isUnlocked && CardsData::instance && CardsData::instance->CanUnlockCardsLevel();
    if (dropLevelBadge->activeSelf() != show) dropLevelBadge->SetActive(show);
  }
  if (isUnlocked) return;
  const bool unlocked = GameManager::instance && GameManager::instance->isCardsUnlocked;
  if (unlockedHolder && unlockedHolder->activeSelf() != unlocked) unlockedHolder->SetActive(unlocked);
  if (lockedHolder && lockedHolder->activeSelf() == unlocked) lockedHolder->SetActive(!unlocked);
  // Set last: from the next frame the return above skips the holders and the badge may show.
  isUnlocked = unlocked;
}
