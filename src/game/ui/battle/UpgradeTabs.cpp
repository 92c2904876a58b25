/*
 * Switches between the four upgrade tabs and builds, fills and lists their rows. PartsOf and
 * ListOf turn a tab into its widgets and its upgrade list, so the other methods need no case per
 * tab. Rows come from MakeRows, get their lines in FillRows and are matched by those lines in
 * ListTierRows, so the calls belong in that order.
 */
#include "game/ui/battle/UpgradeTabs.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameManager.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/DataManager.h"
#include "game/upgrades/FactoryTiers.h"

// The returned struct holds references, so writing through it changes this object's own fields.
// ALLIES leaves the switch and takes the final return, which gives every path a result.
UpgradeTabs::Parts UpgradeTabs::PartsOf(Tab tab) {
  switch (tab) {
    case Tab::ATTACK:
      return {atkTabOn, atkTabOff, atkTabAnimator, itemAttackObject, attackObjectRoot, attackView, attackItemList};
    case Tab::DEFENSE:
      return {defenseTabOn, defenseTabOff, defenseTabAnimator, itemHpObject, hpObjectRoot, hpView, hpItemList};
    case Tab::RESOURCE:
      return {resourceTabOn, resourceTabOff, resourceTabAnimator, itemResourceObject, coinObjectRoot, resourceView,
              resourceItemList};
    case Tab::ALLIES: break;
  }
  return {alliesTabOn, alliesTabOff, alliesTabAnimator, itemAlliesObject, alliesObjectRoot, alliesView, alliesItemList};
}

UpgradeItemModel::TYPE UpgradeTabs::ListOf(Tab tab) {
  switch (tab) {
    case Tab::ATTACK: return UpgradeItemModel::TYPE::ATK;
    case Tab::DEFENSE: return UpgradeItemModel::TYPE::HP;
    case Tab::RESOURCE: return UpgradeItemModel::TYPE::COIN;
    case Tab::ALLIES: break;
  }
  return UpgradeItemModel::TYPE::SATELLITE;
}

std::vector<UpgradeItem*> UpgradeTabs::ShownRows(Tab tab) const {
  std::vector<UpgradeItem*> shown;
  // PartsOf hands out mutable references and so is not const; the cast is sound here because the
  // root is only read.
  engine::GameObject* root = const_cast<UpgradeTabs*>(this)->PartsOf(tab).root;
  if (!root) return shown;
  // Child order is the order on screen, which ListTierRows sets.
  for (engine::Transform* child : root->transform()->children())
    if (child->gameObject()->activeSelf())
      if (auto* row = child->gameObject()->GetComponent<UpgradeItem>()) shown.push_back(row);
  return shown;
}

void UpgradeTabs::ShowChosenTab(Tab tab) {
  currentTab = tab;
  auto setActive = [](engine::GameObject* o, bool active) {
    if (o && o->activeSelf() != active) o->SetActive(active);
  };
  for (Tab t : kTabs) {
    const bool chosen = t == tab;
    Parts parts = PartsOf(t);
    setActive(parts.on, chosen);
    setActive(parts.off, !chosen);
    if (parts.animator) parts.animator->SetBool("Active", chosen);
    // Idle pages stay active and are only made transparent and deaf to taps, so their rows remain
    // in place.
    if (parts.view) {
      parts.view->alpha = chosen ? 1.0f : 0.0f;
      parts.view->interactable = chosen;
      parts.view->blocksRaycasts = chosen;
    }
  }
}

void UpgradeTabs::FillRows(Tab tab) {
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->dataManager) return;
  std::vector<UpgradeItemModel>& lines = gm->dataManager->GetList(ListOf(tab));
  // A row whose itemID lies outside the list keeps what it showed before.
  for (UpgradeItem* row : PartsOf(tab).rows)
    if (row->itemID >= 0 && row->itemID < static_cast<int>(lines.size())) row->InitView(lines[static_cast<size_t>(row->itemID)]);
}

void UpgradeTabs::ResetPlacement(engine::GameObject* row) {
  row->transform()->localPosition = {};
  row->transform()->localScale = engine::Vector3::one();
  if (auto* rt = engine::RectTransform::Of(row)) rt->anchoredPosition = {};
}

void UpgradeTabs::MakeRows(Tab tab, engine::Scene& scene, const std::string& itemTemplate, UpgradeItem::TYPE type,
                           MainBoard* board) {
  Parts parts = PartsOf(tab);
  // Refers to the tab's own member list, so the push_backs below outlast this call.
  std::vector<UpgradeItem*>& rows = parts.rows;
  const GameManager* gm = GameManager::instance;
  const DataManager* data = gm ? gm->dataManager : nullptr;
  const size_t lines = data ? data->GetList(ListOf(tab)).size() : 0;
  // With no data yet the list stays empty, so a later visit tries again.
  if (!rows.empty() || !parts.firstRow || lines == 0) return;
  auto* first = parts.firstRow->GetComponent<UpgradeItem>();
  if (!first) return;
  first->itemID = 0;
  first->type = type;
  first->board = board;
  ResetPlacement(parts.firstRow);
  rows.push_back(first);
  for (size_t i = 1; i < lines; ++i) {
    engine::GameObject* copy = scene.pool().Instantiate(itemTemplate, {}, parts.root);
    auto* row = copy ? copy->GetComponent<UpgradeItem>() : nullptr;
    // Stopping rather than skipping keeps rows[i] paired with itemID i.
    if (!row) break;
    row->type = type;
    row->itemID = static_cast<int>(i);
    row->board = board;
    ResetPlacement(copy);
    rows.push_back(row);
  }
}

void UpgradeTabs::ListTierRows(Tab tab) {
  Parts parts = PartsOf(tab);
  auto setActive = [](engine::GameObject* o, bool active) {
    if (o && o->activeSelf() != active) o->SetActive(active);
  };
  // Hiding all rows first means that only those matched below end up listed.
  for (UpgradeItem* row : parts.rows) setActive(row->gameObject(), false);
  const std::vector<ItemLock>* tiers = FactoryTiers::Tiers(ListOf(tab));
  if (!tiers) return;
  // Clamped to the last tier: with 3 tiers and an unlocked tier of 5, last is 2. An empty tier
  // list gives -1 and the loop never runs.
  const int last = std::min(FactoryTiers::UnlockedTier(ListOf(tab)), static_cast<int>(tiers->size()) - 1);
  for (int t = 0; t <= last; ++t)
    for (const std::string& name : (*tiers)[static_cast<size_t>(t)].attSet)
      for (UpgradeItem* row : parts.rows) {
        // A row without a line cannot be matched and stays hidden.
        if (!row->currentData || row->currentData->nameID != name) continue;
        engine::GameObject* o = row->gameObject();
        if (parts.root && o->parent() != parts.root) o->transform()->SetParent(parts.root->transform());
        // Each match moves to the end, so the final order follows the loops: tiers {A, B} and {C}
        // list as A, B, C, with hidden rows before them.
        o->transform()->SetAsLastSibling();
        ResetPlacement(o);
        setActive(o, true);
      }
}
