#pragma once
// The real scene with the home side, the battle screen and the Factory over a clean store and the
// game's own assets, past the tutorial. Tests choose the gold, the tier counters and permanent
// levels in the store before the start, then open the Factory and drive it by name.

#include <map>
#include <string>

#include "../../ui/HomeFixture.h"
#include "engine/prefs/Prefs.h"
#include "game/core/ConfigManager.h"
#include "game/scene/BattleScreenScene.h"
#include "game/scene/FactoryScene.h"
#include "game/upgrades/factory/CheckFactoryNotificationController.h"
#include "game/upgrades/factory/FactoryView.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/DataManager.h"

class FactoryFixture : public HomeFixture {
 protected:
  struct Stored {
    float gold = 0;
    std::map<std::string, int> ints;  // tier counters and permanent levels, by store key
  };

  void StartFactory(const Stored& stored) {
    engine::Prefs::SetFloat("Gold", stored.gold);
    for (const auto& [key, value] : stored.ints) engine::Prefs::SetInt(key, value);
    StoredValues::SetIntArray("BestWaveList", {5});
    engine::Prefs::SetInt("tutorialStepReached", 31);
    BuildScene();
    // The game scene may already build the battle screen and the Factory itself.
    if (!ui->gameView) BattleScreenScene::Build(*scene, *gm, *ui);
    if (!ui->factoryView) FactoryScene::Build(*scene, *gm, *ui);
    scene->Begin();
    Frames(30);
  }

  // The Factory tab, as a player opens it, until the fade has finished.
  void OpenFactory() {
    tabs()->ChooseFactory();
    Seconds(0.3f);
  }

  // The driver's `tap`: a row is not a control itself, so its first active control (the buy button)
  // takes the tap.
  bool TapControl(const std::string& path) {
    engine::GameObject* o = Find(path);
    if (!o) return false;
    if (!o->GetComponent<engine::Button>()) {
      auto* inside = o->GetComponentInChildren<engine::Button>();
      if (!inside) return false;
      o = inside->gameObject();
    }
    engine::Rect r = engine::RectTransform::Of(o)->ScreenRect();
    engine::Vector2 at{r.x + r.w / 2, r.y + r.h / 2};
    auto* button = o->GetComponent<engine::Button>();
    if (!button->AcceptsPointer()) return true;
    button->OnPointerDown(at);
    button->OnPointerUp(at);
    if (button->AcceptsPointer()) button->OnPointerClick();
    return true;
  }

  FactoryView* factory() const { return ui->factoryView; }
  CheckFactoryNotificationController* badge() const {
    engine::GameObject* o = Find("factoryTab/CheckFactoryNotificationController");
    return o ? o->GetComponent<CheckFactoryNotificationController>() : nullptr;
  }
  bool BadgeShown() const { return badge() && badge()->notificationObj->activeSelf(); }

  std::vector<std::string> ShownNames(FactoryView::Tab tab) const {
    std::vector<std::string> names;
    for (UpgradeItem* row : factory()->ShownRows(tab)) names.push_back(row->currentData ? row->currentData->nameID : "");
    return names;
  }
  // What tiers 0 to last of a tab list, in tier order: the names the tab must show.
  std::vector<std::string> TierNames(const std::vector<ItemLock>& tiers, int last) const {
    std::vector<std::string> names;
    for (int t = 0; t <= last && t < static_cast<int>(tiers.size()); ++t)
      for (const std::string& n : tiers[static_cast<size_t>(t)].attSet) names.push_back(n);
    return names;
  }
  const TurretLockConfig& locks() const { return gm->configManager->turretLockConfig; }
  UpgradeItem* Row(const std::string& nameID) const {
    engine::GameObject* o = Find("FactoryView/UpgradeItem:" + nameID);
    return o ? o->GetComponent<UpgradeItem>() : nullptr;
  }
};
