/*
 * Runs one row of an upgrade list, bought with coins in battle or with gold in the Factory.
 * InitView binds the row to its upgrade line and writes the texts, and CheckEnable compares the
 * effective price with the money owned to set the button. A tap or a held button leads to
 * ProcessUpgradeItem, which pays first, then raises the level, redraws the row and passes the new
 * value to the turret, weapons, quests and board. The same price function serves display,
 * availability and payment, so the three agree.
 */
#include "game/ui/battle/UpgradeItem.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/TurretController.h"
#include "game/battle/weapons/FireBallManager.h"
#include "game/battle/weapons/LandBombsManager.h"
#include "game/battle/weapons/MissilesManager.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"
#include "game/core/Numbers.h"
#include "game/core/ResearchValues.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/services/AudioManager.h"
#include "game/ui/battle/MainBoard.h"
#include "game/ui/framework/UiKit.h"
#include "game/upgrades/DataManager.h"

namespace {
constexpr const char* kMax = "MAX";
constexpr const char* kIconFolder = "Sprites/UpgradeIcons/";
constexpr int kDiscountLine = 5;     // coin list: the in-battle discount, a fraction
constexpr int kCooldownRecord = 8;   // health / satellite list: the shield / missile recharge

// Gives null while the game manager or its data is absent, so callers need a fallback.
const UpgradeItemModel* Line(UpgradeItemModel::TYPE list, int index) {
  GameManager* gm = GameManager::instance;
  return gm && gm->dataManager ? gm->dataManager->GetItem(list, index) : nullptr;
}
}  // namespace

// The list holds plain pointers, so a destroyed row must leave it or later readers would follow a
// dangling one.
UpgradeItem::~UpgradeItem() { std::erase(upgradeItems, this); }

void UpgradeItem::OnEnable() {
  // A row can be enabled many times but is listed once.
  if (std::find(upgradeItems.begin(), upgradeItems.end(), this) == upgradeItems.end()) upgradeItems.push_back(this);
}

// Factory prices take the research discount only; battle prices take the coin line's discount and
// then the card's, which is worked out on the already reduced price. With both at 0.25, 40 coins
// become 30, the card takes 7.5 rounded to the even 8, and 22 remain. A price with no discount is
// left unrounded.
float UpgradeItem::EffectivePrice(const UpgradeItemModel& line, TYPE type) {
  if (type == TYPE::FACTORY) {
    float p = line.upgradeGold;
    const float g = ResearchValues::Get("GOLD_DISCOUNT", 0);
    if (g > 0) p = static_cast<float>(Numbers::RoundHalfEven(p * (1 - g)));
    return p;
  }
  float p = line.upgradeCoin;
  const UpgradeItemModel* discount = Line(UpgradeItemModel::TYPE::COIN, kDiscountLine);
  const float d = discount ? static_cast<float>(discount->currentValue) : 0.0f;
  if (d > 0) p = static_cast<float>(Numbers::RoundHalfEven(p * (1 - d)));
  if (CardsData* cards = CardsData::instance; cards && cards->IsCardInSet("DISCOUNT"))
    if (const CardItemModel* card = cards->GetCardItemData("DISCOUNT"))
      p -= static_cast<float>(Numbers::RoundHalfEven(p * static_cast<float>(card->currentValue)));
  return p;
}

float UpgradeItem::EffectivePrice() const { return currentData ? EffectivePrice(*currentData, type) : 0.0f; }

// Lines named here store fractions and are shown times 100, so 0.125 reads as 12.5 percent. The
// match is on the exact name, so a new percentage line has to be added or it shows as a bare
// fraction.
bool UpgradeItem::IsPercentLine(const std::string& nameID) {
  static constexpr std::array<std::string_view, 21> kPercent{
      "DOUBLE_SHOT_CHANCE", "DOUBLE_SHOT_PER",      "CRIT_CHANCE",         "CRIT_PER",
      "MULTI_SHOT_CHANCE",  "BOUNCE_CHANCE",        "BOUNCE_PER",          "RANGER_BONUS",
      "SLOW_CHANCE",        "SLOW_PER",             "DAMAGE_RESISTANCE",   "DODGE",
      "DAMAGE_RETURN_CHANCE", "DAMAGE_RETURN_PER",  "LIFE_LEAK",           "DISCOUNT",
      "STUN_CHANCE",        "KNOCK_BACK_CHANCE",    "DEAD_HIT_CHANCE",     "DEAD_EXPLODE_CHANCE",
      "DEAD_EXPLODE_DAMAGE"};
  return std::find(kPercent.begin(), kPercent.end(), nameID) != kPercent.end();
}

std::string UpgradeItem::ValueText(const UpgradeItemModel& line, double value) {
  using Quorvik::GlobalVars;
  if (IsPercentLine(line.nameID)) return GlobalVars::floatToString(static_cast<float>(value * 100), "F2") + "%";
  // The recharge lines grow like every line; what the player cares about is the waiting time,
  // which shrinks by the same amount.
  if (line.nameID == "SHIELD_CD" || line.nameID == "MISSILE_CD") {
    auto list = line.nameID == "SHIELD_CD" ? UpgradeItemModel::TYPE::HP : UpgradeItemModel::TYPE::SATELLITE;
    const UpgradeItemModel* record = Line(list, kCooldownRecord);
    const double s = record ? record->record.startValue : line.record.startValue;
    // Mirrors the value around its start: with a start of 20, a stored 23 has grown by 3 and shows
    // as 17. If the record is not found, the line's own start value is used.
    return GlobalVars::floatToString(static_cast<float>(s - (value - s)), "F2");
  }
  return GlobalVars::floatToString(static_cast<float>(value), "F2");
}

// Also called after each purchase to redraw the row. The row keeps a pointer to the model, not a
// copy, so the model must outlive this binding.
void UpgradeItem::InitView(UpgradeItemModel& mData) {
  currentData = &mData;
  gameObject()->name = "UpgradeItem:" + mData.nameID;
  if (itemName) itemName->text = engine::Localization::Get(mData.nameID);
  if (priceUpdateTxt) priceUpdateTxt->text = NumberFormat::Amount(EffectivePrice());
  if (currentValueTxt) currentValueTxt->text = ValueText(mData, mData.currentValue);
  if (nextValueTxt) nextValueTxt->text = mData.IsAtCap() ? kMax : ValueText(mData, mData.nextValue);
  if (upgradeImage) {
    const std::string icon = kIconFolder + mData.nameID;
    // A line without an icon of its own keeps the picture the row already has.
    if (UiKit::HasSprite(icon)) upgradeImage->sprite = icon;
  }
  if (mData.IsAtCap()) {
    if (priceUpdateTxt) priceUpdateTxt->text = kMax;
    if (upgradeBtn) upgradeBtn->interactable = false;
  }
  // Matches neither look (0 or 1), so the CheckEnable below repaints the button even if its
  // availability has not changed.
  lookState = -1;
  CheckEnable();
}

void UpgradeItem::CheckEnable() {
  if (!currentData) return;
  const GameManager* gm = GameManager::instance;
  // Without a game manager the money counts as 0, which leaves any line with a positive price
  // unavailable.
  const float money = !gm ? 0.0f : type == TYPE::IN_GAME ? gm->currentCoin : gm->currentGold;
  // A price equal to the money owned can still be bought; a line at its cap cannot, whatever the
  // balance.
  const bool available = !currentData->IsAtCap() && EffectivePrice() <= money;
  if (upgradeBtn) upgradeBtn->interactable = available;
  if (type == TYPE::FACTORY) isAvailableToBuy = available;
  ApplyButtonLook(available);
}

void UpgradeItem::ApplyButtonLook(bool available) {
  const int state = available ? 1 : 0;
  // Availability may be checked often, so sprites and colours are written only when the state
  // flips.
  if (state == lookState) return;
  lookState = state;
  if (upgradeBtnFace) {
    // Both sprites are needed to swap faces; with either one missing, the face is tinted instead.
    if (!upgradeBtnSprite.empty() && !upgradeBtnDisabledSprite.empty()) {
      upgradeBtnFace->sprite = available ? upgradeBtnSprite : upgradeBtnDisabledSprite;
    } else {
      const UiKit::ButtonStyle style = type == TYPE::IN_GAME ? UiKit::ButtonStyle::Green : UiKit::ButtonStyle::Orange;
      upgradeBtnFace->color = UiKit::ButtonColor(available ? style : UiKit::ButtonStyle::Grey);
    }
  }
  // Dimmed, yet readable on the grey face: the player still wants to know what it will cost.
  if (priceUpdateTxt) priceUpdateTxt->color = available ? UiKit::kText : engine::Color::Hex(0xD3DBEA);
}

void UpgradeItem::ProcessUpgradeItem() {
  if (type == TYPE::IN_GAME) UpgradeByCoin();
  else UpgradeByGold();
}

void UpgradeItem::HoldUpgradeItemButton() {
  // Stops an earlier hold first; otherwise two loops would buy at once and only the newer could be
  // stopped through the handle.
  StopRoutine(holdUpgradeItemButtonCoroutine);
  holdUpgradeItemButtonCoroutine = StartRoutine(HoldRoutine());
}

void UpgradeItem::ReleaseUpgradeItemButton() {
  StopRoutine(holdUpgradeItemButtonCoroutine);
  holdUpgradeItemButtonCoroutine = {};
}

engine::Routine UpgradeItem::HoldRoutine() {
  co_await engine::WaitForSeconds(kHoldDelay);
  // The loop has no end of its own: a refused purchase is simply tried again at the next interval,
  // until the routine is stopped. Letting go before the first delay is over buys nothing here.
  while (true) {
    ProcessUpgradeItem();
    co_await engine::WaitForSeconds(kHoldInterval);
  }
}

void UpgradeItem::PlayPurchaseFeedback() {
  if (AudioManager::instance) AudioManager::instance->LightImpact();
  AudioManager::Play(&AudioManager::upgradeSfx);
  // The new value lights up and settles back, so the player sees what the coins bought.
  if (currentValueTxt) {
    engine::Text* text = currentValueTxt;
    // The resting colour comes from the stored one, not from the text, which may still be mid-fade
    // from the previous purchase and would then settle on a wrong tint.
    const engine::Color rest = valueColor;
    scene().tweens().KillTarget(text->gameObject());
    text->color = UiKit::kCyan;
    scene()
        .tweens()
        .To([text] { return text->color; }, [text](engine::Color c) { text->color = c; }, rest, 0.35f)
        ->SetUpdate(true)
        ->SetTarget(text->gameObject());
  }
}

// The caller must have checked currentData. The cap is tested before any money is taken, and the
// price is worked out anew at this moment. A true result also proves that the game manager exists,
// which is why both callers use it afterwards without a check.
bool UpgradeItem::Pay(Currency currency) {
  if (currentData->IsAtCap()) {
    if (upgradeBtn) upgradeBtn->interactable = false;
    return false;
  }
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->wallet.Spend(currency, EffectivePrice())) return false;
  PlayPurchaseFeedback();
  return true;
}

void UpgradeItem::UpgradeByCoin() {
  if (!currentData) return;
  GameManager* gm = GameManager::instance;
  // The coins, the quest progress and anything the new level stores go together.
  engine::Prefs::Transaction transaction;
  if (!Pay(Currency::COIN)) return;
  if (!upgradeFxTemplate.empty() && engine::ObjectPool::HasTemplate(upgradeFxTemplate))
    scene().pool().Spawn(upgradeFxTemplate, gm->turretTransform ? gm->turretTransform->position() : engine::Vector3{});

  currentData->UpInGameLevel();
  // Level and price have both changed, so the row is redrawn in full, including the cap state if
  // this was the last level.
  InitView(*currentData);
  TurretController* turret = gm->turretController;
  switch (currentData->type) {
    case UpgradeItemModel::TYPE::ATK:
      if (turret) turret->UpdateAttack();
      break;
    case UpgradeItemModel::TYPE::HP:
      if (turret) {
        turret->UpdateHP();
        turret->UpdateShieldHP(true);
      }
      break;
    case UpgradeItemModel::TYPE::COIN:
      // This line lowers battle prices, so the other rows of the open resource tab need new ones;
      // the remaining tabs are refilled when they are opened.
      if (currentData->itemID == kDiscountLine && board) board->UpdateResourceData();
      break;
    case UpgradeItemModel::TYPE::SATELLITE:
      // All three weapon managers are told whichever satellite line was raised.
      if (gm->fireBallManager) gm->fireBallManager->createFireballs();
      if (gm->landBombsManager) gm->landBombsManager->CreateLandBombs();
      if (gm->missilesManager) gm->missilesManager->StartMissiles();
      break;
  }
  if (DailyQuestsController::instance) DailyQuestsController::instance->UpdateDailyQuestProgress("UPGRADE_IN_GAME", 1);
  transaction.Commit();
  // Comes after the turret update above, because the bar reads attack and health from the turret.
  if (board) board->UpdateTextInBar();
}

void UpgradeItem::UpgradeByGold() {
  if (!currentData) return;
  GameManager* gm = GameManager::instance;
  // The gold and the level it buys are stored together, with the progress they count.
  engine::Prefs::Transaction transaction;
  if (!Pay(Currency::GOLD)) return;

  currentData->UpBaseLevel();
  InitView(*currentData);
  // Of the Factory lines, only attack is pushed to the turret directly here.
  if (currentData->type == UpgradeItemModel::TYPE::ATK && gm->turretController) gm->turretController->UpdateAttack();
  if (DailyQuestsController::instance) DailyQuestsController::instance->UpdateDailyQuestProgress("UPGRADE_FACTORY", 1);
  if (AchievementsController::instance) AchievementsController::instance->UpdateAchievementProgress("UPGRADE_FACTORY", 1);
  transaction.Commit();
  // Sent last, so listeners run after the row, the turret and the stored progress are up to date.
  if (gm->dataManager) gm->dataManager->valuesChanged.Emit();
}
