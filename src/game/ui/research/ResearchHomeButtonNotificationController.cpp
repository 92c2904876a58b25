#include "game/ui/research/ResearchHomeButtonNotificationController.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/research/ResearchLabData.h"

void ResearchHomeButtonNotificationController::Update() {
  const bool on = ShouldNotify();
  if (notification && notification->activeSelf() != on) notification->SetActive(on);
}

bool ResearchHomeButtonNotificationController::ShouldNotify() {
  const GameManager* gm = GameManager::instance;
  const ResearchLabData* lab = ResearchLabData::instance;
  if (!gm || !lab || !gm->isResearchUnlocked) return false;
  if (lab->GetRunningResearchCount() >= lab->currentResearchSlots) return false;
  const auto crystals = static_cast<float>(gm->currentCrystal);
  for (const auto* column : {&lab->GenerealResearchItems, &lab->AttackResearchItems, &lab->DefenseResearchItems}) {
    for (const auto& item : *column) {
      // A complete item has nothing to start: counting it would keep the badge on for good.
      if (item->IsComplete() || item->researchItemCrystalsCost > crystals) continue;
      // The column's first affordable item decides.
      return !lab->IsResearching(item->researchItemName);
    }
  }
  return false;
}
