#pragma once
// The upgrade board in the lower part of the battle screen: four tabs (attack, defence, resource,
// allies), each a scrolling list of the upgrade lines the Factory tiers have unlocked, one
// UpgradeItem row per line, and the turret's attack, health and attack speed above them. Rows are
// made once per tab and reused by every battle; a tab is filtered again each time it is shown, so
// a tier bought in the Factory shows its lines at the next battle.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/upgrades/UpgradeItemModel.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
struct ItemLock;
class UpgradeItem;

class MainBoard : public engine::Component {
 public:
  enum class Tab { ATTACK = 0, DEFENSE = 1, RESOURCE = 2, ALLIES = 3 };

  // Scene-set, per tab: the tab button's chosen and idle looks and its animator (bool "Active"),
  // the row shown first (further rows are copies of itemTemplate), the layout root of the rows,
  // and the canvas group of the tab's page.
  engine::GameObject* atkTabOn = nullptr;
  engine::GameObject* atkTabOff = nullptr;
  engine::Animator* atkTabAnimator = nullptr;
  engine::GameObject* defenseTabOn = nullptr;
  engine::GameObject* defenseTabOff = nullptr;
  engine::Animator* defenseTabAnimator = nullptr;
  engine::GameObject* resourceTabOn = nullptr;
  engine::GameObject* resourceTabOff = nullptr;
  engine::Animator* resourceTabAnimator = nullptr;
  engine::GameObject* alliesTabOn = nullptr;
  engine::GameObject* alliesTabOff = nullptr;
  engine::Animator* alliesTabAnimator = nullptr;

  engine::GameObject* itemAttackObject = nullptr;
  engine::GameObject* itemHpObject = nullptr;
  engine::GameObject* itemResourceObject = nullptr;
  engine::GameObject* itemAlliesObject = nullptr;
  std::string itemTemplate = "Prefabs/UpgradeItem";

  engine::GameObject* attackObjectRoot = nullptr;
  engine::GameObject* hpObjectRoot = nullptr;
  engine::GameObject* coinObjectRoot = nullptr;
  engine::GameObject* allieseObjectRoot = nullptr;

  engine::CanvasGroup* attackView = nullptr;
  engine::CanvasGroup* hpView = nullptr;
  engine::CanvasGroup* resourceView = nullptr;
  engine::CanvasGroup* alliesView = nullptr;

  engine::Text* attackValueTxt = nullptr;
  engine::Text* hpValueTxt = nullptr;
  engine::Text* attackSpeedValueTxt = nullptr;

  // Set by code: the rows of each tab, row i showing line i of the tab's list.
  std::vector<UpgradeItem*> attackItemList;
  std::vector<UpgradeItem*> hpItemList;
  std::vector<UpgradeItem*> resourceItemList;
  std::vector<UpgradeItem*> allieseItemList;
  Tab currentTab = Tab::ATTACK;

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

  // The rows of a tab that are listed now, top to bottom.
  std::vector<UpgradeItem*> ShownRows(Tab tab) const;

 private:
  struct TabParts {
    engine::GameObject* on;
    engine::GameObject* off;
    engine::Animator* animator;
    engine::GameObject* firstRow;
    engine::GameObject* root;
    engine::CanvasGroup* view;
    std::vector<UpgradeItem*>* rows;
    UpgradeItemModel::TYPE list;
  };
  TabParts Parts(Tab tab) const;
  const std::vector<ItemLock>* Tiers(Tab tab) const;
  int TierCounter(Tab tab) const;
  void LoadRows(Tab tab);
  void FillRows(Tab tab);
  void ScrollToTop(engine::GameObject* root);
};
