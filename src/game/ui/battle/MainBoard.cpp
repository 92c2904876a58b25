/*
 * Drives the upgrade board: a tab click shows the tab, builds and fills its rows, filters them by
 * tier and returns the list to its top. Data updates refill rows without changing the tab or its
 * scroll position. The stat texts are separate and must be refreshed by their own call after the
 * turret's values change.
 */
#include "game/ui/battle/MainBoard.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/battle/TurretController.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/services/AudioManager.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/DataManager.h"

// Goes through the same path as a tap, so setting up the board also plays the click sound and
// resets the attack list's scroll.
void MainBoard::IniteView() {
  UpdateTextInBar();
  ClickAtkTab();
}

void MainBoard::ClickAtkTab() { ShowTab(Tab::ATTACK); }
void MainBoard::ClickDefenseTab() { ShowTab(Tab::DEFENSE); }
void MainBoard::ClickResourceTab() { ShowTab(Tab::RESOURCE); }
void MainBoard::ClickAlliesTab() { ShowTab(Tab::ALLIES); }

void MainBoard::ShowTab(Tab tab) {
  AudioManager::Play(&AudioManager::btnClickSfx);
  ShowChosenTab(tab);
  LoadRows(tab);
  ScrollToTop(PartsOf(tab).root);
}

// The list starts at its top again; a glide left over from the last visit stops.
void MainBoard::ScrollToTop(engine::GameObject* root) {
  if (!root) return;
  if (auto* rt = engine::RectTransform::Of(root)) rt->anchoredPosition = {rt->anchoredPosition.x, 0};
  // The scroll component sits somewhere above the layout root, so the walk goes up the parents and
  // stops at the nearest one.
  for (engine::GameObject* o = root->parent(); o; o = o->parent())
    if (auto* scroll = o->GetComponent<engine::ScrollRect>()) {
      scroll->StopMovement();
      break;
    }
}

void MainBoard::LoadRows(Tab tab) {
  // Rows must exist before they can be filled, and the tier filter then works on the finished
  // list.
  MakeRows(tab, scene(), itemTemplate, UpgradeItem::TYPE::IN_GAME, this);
  FillRows(tab);
  // Only the lines of the tiers bought so far are listed.
  ListTierRows(tab);
}

void MainBoard::UpdateAttackData() { FillRows(Tab::ATTACK); }
void MainBoard::UpdateHpData() { FillRows(Tab::DEFENSE); }
void MainBoard::UpdateResourceData() { FillRows(Tab::RESOURCE); }
void MainBoard::UpdateAlliesData() { FillRows(Tab::ALLIES); }

void MainBoard::SetLangUpgradeText() {
  UpdateAttackData();
  UpdateHpData();
  UpdateResourceData();
  UpdateAlliesData();
}

void MainBoard::RefreshValues() {
  SetLangUpgradeText();
  UpdateTextInBar();
}

void MainBoard::UpdateTextInBar() {
  using Quorvik::GlobalVars;
  const GameManager* gm = GameManager::instance;
  const TurretController* turret = gm ? gm->turretController : nullptr;
  if (attackValueTxt) attackValueTxt->text = GlobalVars::floatToString(turret ? turret->attack : 0.0f, "F2");
  if (hpValueTxt) hpValueTxt->text = GlobalVars::floatToString(turret ? turret->HPMax : 0.0f, "F2");
  // Attack speed is read from the upgrade data, not from the turret, so it can show a value while
  // attack and health read 0 for want of a turret.
  const double speed = gm && gm->dataManager ? gm->dataManager->GetValue(UpgradeItemModel::TYPE::ATK, 2) : 0.0;
  if (attackSpeedValueTxt) attackSpeedValueTxt->text = GlobalVars::floatToString(static_cast<float>(speed), "F2");
}
