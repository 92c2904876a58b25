/*
 * Polls the research unlock and sets both looks from it until the unlocked one has been shown;
 * without a GameManager the tab stays locked.
 */
#include "game/ui/research/ResearchButtonTabController.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/ui/framework/NullSafe.h"

void ResearchButtonTabController::Update() {
  if (isUnlocked) return;
  const GameManager* gm = GameManager::instance;
  const bool unlocked = gm && gm->isResearchUnlocked;
  ui::SetActive(unlockedHolder, unlocked);
  ui::SetActive(lockedHolder, !unlocked);
  isUnlocked = unlocked;
}
