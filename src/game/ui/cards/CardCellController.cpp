#include "game/ui/cards/CardCellController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cards/CardsData.h"
#include "game/services/AudioManager.h"
#include "game/ui/cards/CardLook.h"
#include "game/ui/cards/CardsViewController.h"

namespace {
void SetActive(engine::GameObject* o, bool active) {
  if (o && o->activeSelf() != active) o->SetActive(active);
}
void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}
}  // namespace

void CardCellController::CreateMe(const std::string& name) {
  cardItemName = name;
  gameObject()->name = "CardCell:" + name;
  const CardsData* data = CardsData::instance;
  if (name == kNone || name == kBuyWithDiamonds) {
    SetActive(emptyCardHolder, true);
    SetActive(newSlotButton, name == kBuyWithDiamonds);
    SetActive(cardActiveHolder, false);
    if (name == kBuyWithDiamonds && data)
      SetText(newSlotPriceTxt, std::to_string(data->GetUnlockSlotPrice(data->currentCardsSlots)));
    return;
  }
  SetActive(emptyCardHolder, false);
  SetActive(newSlotButton, false);
  SetActive(cardActiveHolder, true);
  const CardItemModel* card = data ? data->GetCardItemData(name) : nullptr;
  if (!card) return;
  if (cardImage) cardImage->sprite = CardLook::Picture(*card);
  SetText(cardsNumTxt, CardLook::CopyCounter(*card, *data));
  SetText(cardStarsTxt, CardLook::LevelCounter(*card, *data));
  const bool equipped = data->IsCardInSet(name);
  SetActive(cardEquippedIcon, equipped);
  SetActive(cardUnequippedIcon, !equipped);
}

void CardCellController::Clicked() {
  if (cardItemName == kBuyWithDiamonds) buyCardSlotWithDiamonds();
  else if (cardItemName != kNone && !cardItemName.empty()) showCardInfoPopUpClicked();
}

void CardCellController::showCardInfoPopUpClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (cardsView) cardsView->OpenCardInfoPopUp(cardItemName);
}

void CardCellController::buyCardSlotWithDiamonds() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (cardsView) cardsView->BuyCardSlotWithDiamonds();
}

void CardCellController::buyCardSlotTutorial() {
  if (cardsView) cardsView->BuyCardSlotTutorial();
}
