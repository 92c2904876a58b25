/*
 * Ties each of the four tabs to its scene parts, rows and upgrade list, and switches which tab
 * looks and responds as chosen. PartsOf is the shared lookup: ShownRows takes a tab's layout root
 * from it, ShowChosenTab its button looks, animator and page. ListOf pairs the same tabs with the
 * model's list types.
 */
#include "game/ui/UpgradeTabs.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UpgradeItem.h"

UpgradeTabs::Parts UpgradeTabs::PartsOf(Tab tab) {
  switch (tab) {
    case Tab::ATTACK:
      return {atkTabOn, atkTabOff, atkTabAnimator, itemAttackObject, attackObjectRoot, attackView, attackItemList};
    case Tab::DEFENSE:
      return {defenseTabOn, defenseTabOff, defenseTabAnimator, itemHpObject, hpObjectRoot, hpView, hpItemList};
    case Tab::RESOURCE:
      return {resourceTabOn, resourceTabOff, resourceTabAnimator, itemResourceObject, coinObjectRoot, resourceView,
              resourceItemList};
    // ALLIES breaks out to the return below, so every path returns a value.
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
  engine::GameObject* root = const_cast<UpgradeTabs*>(this)->PartsOf(tab).root;
  if (!root) return shown;
  // Rows come in child order; those switched off are left out.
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
    // Pages are hidden by alpha, not switched off, so the rows of a hidden tab keep their own
    // active state and ShownRows can still list them.
    if (parts.view) {
      parts.view->alpha = chosen ? 1.0f : 0.0f;
      parts.view->interactable = chosen;
      parts.view->blocksRaycasts = chosen;
    }
  }
}
