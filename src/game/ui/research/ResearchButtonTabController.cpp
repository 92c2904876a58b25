#include "game/ui/research/ResearchButtonTabController.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"

namespace {
void SetActive(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void ResearchButtonTabController::Update() {
  if (isUnlocked) return;
  const GameManager* gm = GameManager::instance;
  const bool unlocked = gm && gm->isResearchUnlocked;
  SetActive(unlockedHolder, unlocked);
  SetActive(lockedHolder, !unlocked);
  isUnlocked = unlocked;
}
