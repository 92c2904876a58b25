#pragma once
// The Factory, a home screen: gold buys permanent levels of the upgrade lines and opens further
// tiers of lines. Four tabs (attack, defence, resource, allies) list the lines of the unlocked tiers
// as UpgradeItem rows in gold mode, in tier order; under each tab's list an unlock panel offers the
// tab's next tier with its name, what it brings and its price. A tier bought here also shows its
// lines on the battle board from the next battle on. The view stays active while hidden (it fades),
// so its rows keep their "affordable" flags current for the Factory badge.

#include <string>
#include <vector>

#include "game/ui/framework/BaseView.h"
#include "game/ui/battle/UpgradeTabs.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class UpgradeItem;

class FactoryView : public BaseView, public UpgradeTabs {
 public:
  // The parts of an unlock panel beyond its four texts, set in the scene.
  struct UnlockPanelParts {
    engine::Text* tierTxt = nullptr;          // "Tier 2 of 10"
    engine::Image* buttonFace = nullptr;      // orange while the price is affordable, grey otherwise
    // One slot per line of the tier on offer (extra slots are hidden): a locked control whose child
    // "icon" shows the line's picture.
    std::vector<engine::GameObject*> previewSlots;
    // The list above the panel; it takes the panel's room once the last tier is bought.
    engine::RectTransform* listViewport = nullptr;
    float panelRoom = 0;  // bottom inset of the list while the panel is shown
  };

  // Scene-set, beside the tabs' parts (UpgradeTabs), as on the battle board: the rows' template.
  std::string itemTemplate = "Prefabs/UpgradeItem_Factory";

  // The unlock panels' texts: tier name, what it brings, price, button label. A panel is the parent
  // object of its name text.
  engine::Text* unlockAtkName = nullptr;
  engine::Text* unlockAtkDes = nullptr;
  engine::Text* unlockAtkPrice = nullptr;
  engine::Text* unlockAtkText = nullptr;
  engine::Text* unlockHpName = nullptr;
  engine::Text* unlockHpDes = nullptr;
  engine::Text* unlockHpPrice = nullptr;
  engine::Text* unlockHpText = nullptr;
  engine::Text* unlockResourceName = nullptr;
  engine::Text* unlockResourceDes = nullptr;
  engine::Text* unlockResourcePrice = nullptr;
  engine::Text* unlockResourceText = nullptr;
  engine::Text* unlockAlliesName = nullptr;
  engine::Text* unlockAlliesDes = nullptr;
  engine::Text* unlockAlliesPrice = nullptr;
  engine::Text* unlockAlliesText = nullptr;
  UnlockPanelParts atkUnlockParts, hpUnlockParts, resourceUnlockParts, alliesUnlockParts;

  engine::Text* factoryTxt = nullptr;

  // The rows need the upgrade lines, which the game controller builds when it starts.
  void Start() override { InitView(); }
  void Update() override;
  // Builds every tab's rows (defence, resource, allies, then attack on top) and the stat texts.
  void InitView() override;
  void SetLangText() override;
  // Fades in on the attack tab with fresh rows and stats; the tutorial's Factory steps start here.
  void ShowView() override;
  void SetLangUpgradeText() override;

  void ClickAtkTab();
  void ClickDefenseTab();
  void ClickResourceTab();
  void ClickAlliesTab();
  // The tab's page with its rows loaded, after the tap sound.
  void ShowTab(Tab tab);

  // After a gold purchase, research or card changes: the stat texts and every row.
  void updateData();
  void UpdateTextInBar();
  void UpdateAttackData();
  void UpdateHpData();
  void UpdateResourceData();
  void UpdateAlliesData();

  // Buy the tab's next tier: too little gold shows "ALERT_LACK_GOLD" and changes nothing.
  void UnlockAtk();
  void UnlockHp();
  void UnlockResource();
  void UnlockAllies();
  void Unlock(Tab tab);
  // Fill the tab's unlock panel with the tier on offer (nothing when every tier is unlocked).
  void ShowUnlockAtk();
  void ShowUnlockHp();
  void ShowUnlockResource();
  void ShowUnlockAllies();
  void ShowUnlock(Tab tab);

  // The tab's unlock panel (the parent of its name text); null when the scene set none.
  engine::GameObject* UnlockPanel(Tab tab) const;

 private:
  // A tab's unlock panel: its four texts and the rest of its parts.
  struct UnlockTexts {
    engine::Text* name;
    engine::Text* des;
    engine::Text* price;
    engine::Text* button;
    UnlockPanelParts* panel;
  };
  UnlockTexts Unlocking(Tab tab);
  void SelectTab(Tab tab);
  void LoadRows(Tab tab);
  void HideUnlockPanel(Tab tab);
  // Places the listed rows and gives the list the room the panel leaves.
  void RebuildLayout(Tab tab);
  void RefreshUnlockLook(Tab tab);

  int shownLook[4] = {-1, -1, -1, -1};  // per tab: -1 unknown, 0 unaffordable, 1 affordable
};
