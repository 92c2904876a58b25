#include "game/upgrades/factory/FactoryView.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/TurretController.h"
#include "game/core/ConfigRecords.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/ui/framework/LocalizedLabel.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UiKit.h"
#include "game/upgrades/DataManager.h"
#include "game/upgrades/FactoryTiers.h"

namespace {
constexpr const char* kIconFolder = "Sprites/UpgradeIcons/";

std::string Replace(std::string text, const std::string& placeholder, const std::string& value) {
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

float CurrentGold() { return GameManager::instance ? GameManager::instance->currentGold : 0.0f; }
}  // namespace

FactoryView::UnlockTexts FactoryView::Unlocking(Tab tab) {
  switch (tab) {
    case Tab::ATTACK: return {unlockAtkName, unlockAtkDes, unlockAtkPrice, unlockAtkText, &atkUnlockParts};
    case Tab::DEFENSE: return {unlockHpName, unlockHpDes, unlockHpPrice, unlockHpText, &hpUnlockParts};
    case Tab::RESOURCE:
      return {unlockResourceName, unlockResourceDes, unlockResourcePrice, unlockResourceText, &resourceUnlockParts};
    case Tab::ALLIES: break;
  }
  return {unlockAlliesName, unlockAlliesDes, unlockAlliesPrice, unlockAlliesText, &alliesUnlockParts};
}

engine::GameObject* FactoryView::UnlockPanel(Tab tab) const {
  engine::Text* name = const_cast<FactoryView*>(this)->Unlocking(tab).name;
  return name ? name->gameObject()->parent() : nullptr;
}

void FactoryView::InitView() {
  // Rows are made again from the first one: copies of an earlier build go, so none is listed twice.
  for (Tab tab : kTabs) {
    Parts parts = PartsOf(tab);
    for (UpgradeItem* row : parts.rows)
      if (row->gameObject() != parts.firstRow) {
        row->gameObject()->SetActive(false);  // gone from the list now; destroyed at the frame's end
        scene().Destroy(row->gameObject());
      }
    parts.rows.clear();
  }
  // Built without the tap sound: nobody tapped anything yet.
  SelectTab(Tab::DEFENSE);
  SelectTab(Tab::RESOURCE);
  SelectTab(Tab::ALLIES);
  SelectTab(Tab::ATTACK);
  UpdateTextInBar();
}

void FactoryView::SetLangText() {
  ui::SetText(factoryTxt, engine::Localization::Get("TAB_FACTORY"));
  LocalizedLabel::RefreshAll(gameObject());
}

void FactoryView::SetLangUpgradeText() {
  ShowUnlockAtk();
  ShowUnlockHp();
  ShowUnlockResource();
  ShowUnlockAllies();
  UpdateAttackData();
  UpdateHpData();
  UpdateResourceData();
  UpdateAlliesData();
}

void FactoryView::ShowView() {
  BaseView::ShowView();
  // The tab bar already clicked for the tap that opened the Factory.
  SelectTab(Tab::ATTACK);
  UpdateTextInBar();
  const int step = TutorialController::tutorialStepReached;
  if ((step == 6 || step == 7 || step == 8) && TutorialController::instance)
    TutorialController::instance->CallTutorialStep(step, 0);
}

void FactoryView::ClickAtkTab() { ShowTab(Tab::ATTACK); }
void FactoryView::ClickDefenseTab() { ShowTab(Tab::DEFENSE); }
void FactoryView::ClickResourceTab() { ShowTab(Tab::RESOURCE); }
void FactoryView::ClickAlliesTab() { ShowTab(Tab::ALLIES); }

void FactoryView::ShowTab(Tab tab) {
  AudioManager::Play(&AudioManager::btnClickSfx);
  SelectTab(tab);
}

// Unlike the battle board, the list keeps where the player scrolled it.
void FactoryView::SelectTab(Tab tab) {
  ShowChosenTab(tab);
  LoadRows(tab);
}

void FactoryView::LoadRows(Tab tab) {
  MakeRows(tab, scene(), itemTemplate, UpgradeItem::TYPE::FACTORY, nullptr);
  FillRows(tab);
  // Only the lines of unlocked tiers are listed.
  ListTierRows(tab);

  if (!FactoryTiers::NextTier(ListOf(tab))) HideUnlockPanel(tab);
  else ShowUnlock(tab);
  RebuildLayout(tab);
}

void FactoryView::UpdateAttackData() { FillRows(Tab::ATTACK); }
void FactoryView::UpdateHpData() { FillRows(Tab::DEFENSE); }
void FactoryView::UpdateResourceData() { FillRows(Tab::RESOURCE); }
void FactoryView::UpdateAlliesData() { FillRows(Tab::ALLIES); }

void FactoryView::updateData() {
  UpdateTextInBar();
  UpdateAttackData();
  UpdateHpData();
  UpdateResourceData();
  UpdateAlliesData();
}

void FactoryView::UpdateTextInBar() {
  using Quorvik::GlobalVars;
  GameManager* gm = GameManager::instance;
  TurretController* turret = gm ? gm->turretController : nullptr;
  // Gold buys health at home, where nothing else recomputes the turret's maximum before the next
  // battle: without this the stat would show the old health after buying more.
  // The same for attack, which also still holds the last battle's in-battle levels until then.
  if (turret && gm->currentState == GAME_STATE::HOME_MENU) {
    turret->UpdateHP();
    turret->UpdateAttack();
  }
  ui::SetText(attackValueTxt, GlobalVars::floatToString(turret ? turret->attack : 0.0f, "F2"));
  ui::SetText(hpValueTxt, GlobalVars::floatToString(turret ? turret->HPMax : 0.0f, "F2"));
  const double speed = gm && gm->dataManager ? gm->dataManager->GetValue(UpgradeItemModel::TYPE::ATK, 2) : 0.0;
  ui::SetText(attackSpeedValueTxt, GlobalVars::floatToString(static_cast<float>(speed), "F2"));
}

void FactoryView::ShowUnlockAtk() { ShowUnlock(Tab::ATTACK); }
void FactoryView::ShowUnlockHp() { ShowUnlock(Tab::DEFENSE); }
void FactoryView::ShowUnlockResource() { ShowUnlock(Tab::RESOURCE); }
void FactoryView::ShowUnlockAllies() { ShowUnlock(Tab::ALLIES); }

void FactoryView::ShowUnlock(Tab tab) {
  const UpgradeItemModel::TYPE list = ListOf(tab);
  const ItemLock* tier = FactoryTiers::NextTier(list);
  if (!tier) return;
  UnlockTexts parts = Unlocking(tab);
  const std::string k = tier->attSet.empty() ? std::string() : tier->attSet.front();
  ui::SetText(parts.name, engine::Localization::Get(k + "_SET_NAME"));
  ui::SetText(parts.des, engine::Localization::Get(k + "_SET_DES"));
  ui::SetText(parts.price, NumberFormat::Amount(tier->unlockPrice));
  ui::SetText(parts.button, engine::Localization::Get("UNLOCK"));

  UnlockPanelParts& panel = *parts.panel;
  if (panel.tierTxt) {
    std::string caption = engine::Localization::Get("FACTORY_TIER");
    caption = Replace(caption, "{0}", std::to_string(FactoryTiers::NextTierIndex(list)));
    panel.tierTxt->text = Replace(caption, "{1}", std::to_string(FactoryTiers::TierCount(list) - 1));
  }
  // The panel previews the tier's lines: locked until bought.
  for (size_t i = 0; i < panel.previewSlots.size(); ++i) {
    engine::GameObject* preview = panel.previewSlots[i];
    if (!preview) continue;
    const bool used = i < tier->attSet.size();
    ui::SetActive(preview, used);
    if (!used) continue;
    const std::string& name = tier->attSet[i];
    preview->name = "lockedItem:" + name;
    if (engine::GameObject* iconObject = preview->Find("icon"))
      if (auto* icon = iconObject->GetComponent<engine::Image>())
        if (UiKit::HasSprite(kIconFolder + name)) icon->sprite = kIconFolder + name;
  }
  ui::SetActive(UnlockPanel(tab), true);
  shownLook[static_cast<int>(tab)] = -1;
  RefreshUnlockLook(tab);
  RebuildLayout(tab);
}

void FactoryView::HideUnlockPanel(Tab tab) { ui::SetActive(UnlockPanel(tab), false); }

void FactoryView::RebuildLayout(Tab tab) {
  if (engine::GameObject* root = PartsOf(tab).root)
    if (auto* grid = root->GetComponent<engine::GridLayoutGroup>()) grid->Arrange();
  const UnlockPanelParts& parts = *Unlocking(tab).panel;
  if (engine::RectTransform* viewport = parts.listViewport) {
    engine::GameObject* panel = UnlockPanel(tab);
    const bool shown = panel && panel->activeSelf();
    viewport->SetStretch(0, 0, 0, shown ? parts.panelRoom : 0);
  }
}

void FactoryView::UnlockAtk() { Unlock(Tab::ATTACK); }
void FactoryView::UnlockHp() { Unlock(Tab::DEFENSE); }
void FactoryView::UnlockResource() { Unlock(Tab::RESOURCE); }
void FactoryView::UnlockAllies() { Unlock(Tab::ALLIES); }

void FactoryView::Unlock(Tab tab) {
  GameManager* gm = GameManager::instance;
  const UpgradeItemModel::TYPE list = ListOf(tab);
  const ItemLock* tier = FactoryTiers::NextTier(list);
  // Every tier bought: nothing left to sell (the panel is hidden then, but the tutorial calls this).
  if (!gm || !tier) return;
  if (gm->currentGold < static_cast<float>(tier->unlockPrice)) {
    Toast::Show(engine::Localization::Get("ALERT_LACK_GOLD"));
    return;
  }
  AudioManager::Play(&AudioManager::upgradeSfx);
  {
    // The gold and the tier it opens are stored together.
    engine::Prefs::Transaction transaction;
    gm->SubGold(tier->unlockPrice);
    int& counter = FactoryTiers::Counter(*gm, list);
    // Counted on from the tier actually unlocked, so a damaged stored counter cannot skip tiers.
    counter = FactoryTiers::UnlockedTier(list) + 1;
    engine::Prefs::SetInt(FactoryTiers::CounterKey(list), counter);
    transaction.Commit();
  }
  const int counter = FactoryTiers::Counter(*gm, list);
  LoadRows(tab);
  if (!FactoryTiers::NextTier(list)) HideUnlockPanel(tab);
  RebuildLayout(tab);

  // The new lines light up, so the player sees what the gold opened.
  const std::vector<ItemLock>* tiers = FactoryTiers::Tiers(list);
  const ItemLock& bought = (*tiers)[static_cast<size_t>(counter)];
  for (UpgradeItem* row : PartsOf(tab).rows) {
    if (!row->currentData || std::find(bought.attSet.begin(), bought.attSet.end(), row->currentData->nameID) == bought.attSet.end())
      continue;
    engine::GameObject* background = row->gameObject()->Find("background");
    auto* image = background ? background->GetComponent<engine::Image>() : nullptr;
    if (!image) continue;
    const engine::Color rest = image->color;
    scene().tweens().KillTarget(background);
    image->color = UiKit::kTeal;
    scene()
        .tweens()
        .To([image] { return image->color; }, [image](engine::Color c) { image->color = c; }, rest, 0.6f)
        ->SetUpdate(true)
        ->SetTarget(background);
  }
}

void FactoryView::Update() { RefreshUnlockLook(currentTab); }

// The price stays tappable when it is too high (the tap says why nothing happened); the look tells
// the player beforehand.
void FactoryView::RefreshUnlockLook(Tab tab) {
  const ItemLock* tier = FactoryTiers::NextTier(ListOf(tab));
  if (!tier) return;
  const int look = CurrentGold() >= static_cast<float>(tier->unlockPrice) ? 1 : 0;
  int& shown = shownLook[static_cast<int>(tab)];
  if (look == shown) return;
  shown = look;
  UnlockTexts parts = Unlocking(tab);
  if (engine::Image* face = parts.panel->buttonFace) {
    // A drawn face changes picture (tinting the orange one would only muddy it); a flat one, colour.
    const std::string sprite = look ? "Sprites/UI/Button_Orange" : "Sprites/UI/Button_Grey";
    if (!face->sprite.empty() && UiKit::HasSprite(sprite)) face->sprite = sprite;
    else face->color = UiKit::ButtonColor(look ? UiKit::ButtonStyle::Orange : UiKit::ButtonStyle::Grey);
  }
  if (parts.price) parts.price->color = look ? UiKit::kText : UiKit::kTextDim;
}
