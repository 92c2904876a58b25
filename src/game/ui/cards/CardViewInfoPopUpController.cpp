/*
 * Shows one card's state and carries out its equip and level-up actions. Equipping and levelling
 * change the collection first and then call CreateMe again to redraw everything from it. Both
 * prices end in LevelUp: upgradeCardClicked takes the gems and calls it at once, while
 * upgaredeCardWithAdClicked just asks for an ad and upgradeCardWithAdApproved does the rest. They
 * share cardName, so the card named when the approval comes is the one that gains the level.
 */
#include "game/ui/cards/CardViewInfoPopUpController.h"

#include <cstdio>

#include "engine/Localization.h"
#include "engine/anim/Animator.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/services/AdsControl.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/AudioManager.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/cards/CardLook.h"

namespace {
// Turns a colour into six hex digits for the text tag. Adding 0.5 before the cast rounds to the
// nearest step: a channel of 0.5 gives 127.5 + 0.5 = 128, printed as 80.
std::string ColourTag(engine::Color c) {
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return hex;
}

CardItemModel* Card(const std::string& name) {
  return CardsData::instance ? CardsData::instance->GetCardItemData(name) : nullptr;
}
}  // namespace

void CardViewInfoPopUpController::CreateMe(const std::string& _cardName) {
  // Stored before the lookup, because the button handlers take no argument and act on this name.
  cardName = _cardName;
  const CardsData* data = CardsData::instance;
  const CardItemModel* card = Card(cardName);
  if (!data || !card) return;

  const std::string type = CardItemModel::TypeName(card->cardType);
  const std::string typeText =
      "<color=#" + ColourTag(Common::GetCardTypeColor(static_cast<int>(card->cardType))) + ">" + type + "</color>";
  ui::SetText(cardTypeTxt, typeText);
  ui::SetText(cardType_levelUp_Txt, typeText);
  const std::string name = engine::Localization::Get("CARD_NAME_" + cardName);
  ui::SetText(cardNameTxt, name);
  ui::SetText(cardName_levelUp_Txt, name);
  const std::string value = data->GetCardValueAsText(card->currentValue, cardName);
  const std::string description = UiKit::Format(engine::Localization::Get("CARD_DES_" + cardName), value);
  ui::SetText(cardDescriptionTxt, description);
  ui::SetText(cardDescription_levelUp_Txt, description);
  ui::SetText(currentUpgradeValTxt, value);
  // A next value of -1 marks the highest level, so MAX replaces the preview here and the level-up
  // is withheld below.
  if (card->nextValue != -1)
    ui::SetText(nextUpgradeValTxt, UiKit::Format(engine::Localization::Get("CARD_INFO_NEXT_POINT"),
                                             data->GetCardValueAsText(card->nextValue, cardName)));
  else
    ui::SetText(nextUpgradeValTxt, engine::Localization::Get("MAX"));

  const bool equipped = data->IsCardInSet(cardName);
  ui::SetText(equipBtnTxt, engine::Localization::Get(equipped ? "UNEQUIP" : "EQUIP"));
  ui::SetActive(cardEquippedObj, equipped);
  ui::SetActive(cardUnequippedObj, !equipped);

  // The level-up is offered once the copies are there, and never at the highest level.
  const bool canLevelUp = card->cardsCollectedCurrentNum >= data->GetQuantityForMerge() && card->nextValue != -1;
  // Just one of the hint and the level-up buttons is on. A card at the highest level gets the hint
  // however many copies it has, and the hint's text then says so.
  ui::SetActive(infoCollectTextObj, !canLevelUp);
  ui::SetActive(upgradeCardHolder, canLevelUp);
  ui::SetText(upgradeGemsCostTxt, std::to_string(data->GetLevelUpGemPrice()));
  ui::SetText(infoCollectTxt, card->nextValue == -1
                              ? engine::Localization::Get("CARD_INFO_MAX_LEVEL")
                              : UiKit::Format(engine::Localization::Get("CARD_INFO_COLLECT"),
                                              std::to_string(data->GetQuantityForMerge())));

  const std::string picture = CardLook::Picture(*card);
  if (cardImage) cardImage->sprite = picture;
  if (cardImage_levelUp) cardImage_levelUp->sprite = picture;
  ui::SetText(cardsCollectedNumTxt, CardLook::CopyCounter(*card, *data));
  ui::SetText(cardLevelNumTxt, CardLook::LevelCounter(*card, *data));
}

void CardViewInfoPopUpController::equipClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  CardsData* data = CardsData::instance;
  if (!data) return;
  // The collection refreshes the battle's values and tells the card screen to rebuild.
  if (data->IsCardInSet(cardName)) data->RemoveCardFromSet(cardName);
  else data->AddCardToSet(cardName);
  // Drawn again so the button's text and the equipped icons follow the change.
  CreateMe(cardName);
}

void CardViewInfoPopUpController::upgradeCardClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  const CardsData* data = CardsData::instance;
  const CardItemModel* card = Card(cardName);
  GameManager* gm = GameManager::instance;
  // The buttons show the state at the last CreateMe, so the conditions are tested again on the
  // current card before any gems go.
  if (!data || !card || !gm || !card->HasCopiesForMerge() || card->IsMaxLevel()) return;
  if (gm->currentGem < data->GetLevelUpGemPrice()) {
    Toast::Show(engine::Localization::Get("ALERT_LACK_GEMS"));
    return;
  }
  FirebaseController::LogEvent(AnalyticsEvents::UPGRADE_CARD_LEVEL_WITH_GEMS_CLICKED);
  // The gems taken and the level gained are stored together; for that, LevelUp has to run before
  // Commit.
  engine::Prefs::Transaction transaction;
  gm->SubGem(data->GetLevelUpGemPrice());
  LevelUp();
  transaction.Commit();
}

void CardViewInfoPopUpController::upgaredeCardWithAdClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  const CardItemModel* card = Card(cardName);
  // Tested before the ad is requested, so the player is not sent to watch one for a card that
  // cannot level up.
  if (!card || !card->HasCopiesForMerge() || card->IsMaxLevel()) return;
  FirebaseController::LogEvent(AnalyticsEvents::UPGRADE_CARD_LEVEL_AD_CLICKED);
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::UPGRADE_CARD_LEVEL);
}

void CardViewInfoPopUpController::upgradeCardWithAdApproved() {
  const CardItemModel* card = Card(cardName);
  // Time has passed since the ad was requested, so the copies and the level are tested once more.
  if (!card || !card->HasCopiesForMerge() || card->IsMaxLevel()) return;
  LevelUp();
}

void CardViewInfoPopUpController::LevelUp() {
  // The collection stores the level, runs the card refresh and tells the card screen to rebuild.
  if (!CardsData::instance || !CardsData::instance->UpgradeCard(cardName)) return;
  AudioManager::Play(&AudioManager::upgradeSfx);
  // The texts and both pictures are refreshed before the animation starts, so its panel shows the
  // new level's values.
  CreateMe(cardName);
  if (animator) animator->SetBool("Upgrade", true);
}

// LevelUp leaves the animator's bool on; clearing it here lets the next level-up start the
// animation afresh.
void CardViewInfoPopUpController::closeUpgradeCardAnimation() {
  if (animator) animator->SetBool("Upgrade", false);
}

void CardViewInfoPopUpController::closeClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (TutorialController::tutorialStepReached == 24 && TutorialController::instance)
    TutorialController::instance->CallTutorialStep(24, 0.5f);
  // Cleared while the object is still active, before it is hidden, so the pop-up does not reopen
  // in its level-up state.
  closeUpgradeCardAnimation();
  gameObject()->SetActive(false);
}
