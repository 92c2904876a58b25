#pragma once
// The upgrade board in the lower part of the battle screen: four tabs (attack, defence, resource,
// allies), each a scrolling list of the upgrade lines the Factory tiers have unlocked, one
// UpgradeItem row per line, and the turret's attack, health and attack speed above them. Rows are
// made once per tab and reused by every battle; a tab is filtered again each time it is shown, so
// a tier bought in the Factory shows its lines at the next battle.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/ui/battle/UpgradeTabs.h"

namespace engine {
class GameObject;
}  // namespace engine
class UpgradeItem;

class MainBoard : public engine::Component, public UpgradeTabs {
 public:
  // Scene-set, beside the tabs' parts (UpgradeTabs): the rows' template. The board's names for its
  // allies tab's layout root and rows.
  std::string itemTemplate = "Prefabs/UpgradeItem";
  engine::GameObject*& allieseObjectRoot = alliesObjectRoot;
  std::vector<UpgradeItem*>& allieseItemList = alliesItemList;

  // Stat texts, then the attack tab (battle start, the battle screen's set-up, card changes).
  void IniteView();
  void ClickAtkTab();
  void ClickDefenseTab();
  void ClickResourceTab();
  void ClickAlliesTab();
  void ShowTab(Tab tab);
  void UpdateTextInBar();
  void UpdateAttackData();
  void UpdateHpData();
  void UpdateResourceData();
  void UpdateAlliesData();
  // After a language change.
  void SetLangUpgradeText();
  // After research or card changes during a battle: every row and the stat texts re-read their
  // lines; the tab on screen stays.
  void RefreshValues();

 private:
  void LoadRows(Tab tab);
  void ScrollToTop(engine::GameObject* root);
};
