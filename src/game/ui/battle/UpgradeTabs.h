#pragma once
// The four tabs (attack, defence, resource, allies) the battle board and the Factory both show, one
// upgrade list each. Scene-set, per tab: the tab button's chosen and idle looks and its animator
// (bool "Active"), the first row (further rows are copies of the screen's row template), the rows'
// layout root and the canvas group of the tab's page; set by code, the rows made so far, row i
// showing line i of the tab's list. And the turret's three stat texts above them.
//
// The allies tab's root and rows are alliesObjectRoot and alliesItemList (the board knows them by
// names of its own).

#include <string>
#include <vector>

#include "game/core/ConfigRecords.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/UpgradeItemModel.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
class Scene;
class Text;
}  // namespace engine
class MainBoard;

class UpgradeTabs {
 public:
  enum class Tab { ATTACK = 0, DEFENSE = 1, RESOURCE = 2, ALLIES = 3 };
  static constexpr Tab kTabs[] = {Tab::ATTACK, Tab::DEFENSE, Tab::RESOURCE, Tab::ALLIES};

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

  engine::GameObject* attackObjectRoot = nullptr;
  engine::GameObject* hpObjectRoot = nullptr;
  engine::GameObject* coinObjectRoot = nullptr;
  engine::GameObject* alliesObjectRoot = nullptr;

  engine::CanvasGroup* attackView = nullptr;
  engine::CanvasGroup* hpView = nullptr;
  engine::CanvasGroup* resourceView = nullptr;
  engine::CanvasGroup* alliesView = nullptr;

  engine::Text* attackValueTxt = nullptr;
  engine::Text* hpValueTxt = nullptr;
  engine::Text* attackSpeedValueTxt = nullptr;

  std::vector<UpgradeItem*> attackItemList;
  std::vector<UpgradeItem*> hpItemList;
  std::vector<UpgradeItem*> resourceItemList;
  std::vector<UpgradeItem*> alliesItemList;
  Tab currentTab = Tab::ATTACK;

  // One tab's parts: the fields above, by reference (the scene builders fill them in this way).
  struct Parts {
    engine::GameObject*& on;
    engine::GameObject*& off;
    engine::Animator*& animator;
    engine::GameObject*& firstRow;
    engine::GameObject*& root;
    engine::CanvasGroup*& view;
    std::vector<UpgradeItem*>& rows;
  };
  Parts PartsOf(Tab tab);
  // The upgrade list a tab shows.
  static UpgradeItemModel::TYPE ListOf(Tab tab);
  // The rows of a tab that are listed now, top to bottom.
  std::vector<UpgradeItem*> ShownRows(Tab tab) const;

 protected:
  // The tab becomes the current one: its chosen look and its page show and take taps, the other
  // tabs show their idle looks and hide their pages.
  void ShowChosenTab(Tab tab);
  // On a tab's first visit: the scene's row becomes row 0 and every further line of the tab's list
  // gets a copy of itemTemplate under the tab's root, each of the given kind, owned by board (null
  // in the Factory). Later visits keep the rows.
  void MakeRows(Tab tab, engine::Scene& scene, const std::string& itemTemplate, UpgradeItem::TYPE type,
                MainBoard* board);
  // Every row of the tab shows its line of the tab's list again.
  void FillRows(Tab tab);
  // Lists the rows of the lines of the tab's unlocked Factory tiers (FactoryTiers), in tier order and
  // within a tier in the tier's order; every other row is hidden. The board and the Factory both list
  // through here, so they always show the same lines.
  void ListTierRows(Tab tab);
  // A row starts where its list's layout puts it, at full size.
  static void ResetPlacement(engine::GameObject* row);
};
