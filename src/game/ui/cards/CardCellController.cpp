/*
 * Dresses one cell as a card, an empty slot or the slot offer, and routes its tap. CreateMe stores
 * the name it is given and Clicked later picks the action from that same string, so look and
 * behaviour stay in step. The cell changes no card data itself; cardsView does the work.
 */
#include "game/ui/cards/CardCellController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cards/CardsData.h"
#include "game/services/AudioManager.h"
#include "game/ui/cards/CardLook.h"
#include "game/ui/cards/CardsViewController.h"
#include "game/ui/framework/NullSafe.h"

void CardCellController::CreateMe(const std::string& name) {
  cardItemName = name;
  gameObject()->name = "CardCell:" + name;
  const CardsData* data = CardsData::instance;
  // Both placeholders use the empty holder; the buy button is switched on just for the offer.
  if (name == kNone || name == kBuyWithDiamonds) {
    ui::SetActive(emptyCardHolder, true);
    ui::SetActive(newSlotButton, name == kBuyWithDiamonds);
    ui::SetActive(cardActiveHolder, false);
    if (name == kBuyWithDiamonds && data)
      ui::SetText(newSlotPriceTxt, std::to_string(data->GetUnlockSlotPrice(data->currentCardsSlots)));
    // A placeholder name is not a card, so the lookup below is skipped.
    return;
  }
  ui::SetActive(emptyCardHolder, false);
  ui::SetActive(newSlotButton, false);
  ui::SetActive(cardActiveHolder, true);
  const CardItemModel* card = data ? data->GetCardItemData(name) : nullptr;
  if (!card) return;
  if (cardImage) cardImage->sprite = CardLook::Picture(*card);
  ui::SetText(cardsNumTxt, CardLook::CopyCounter(*card, *data));
  ui::SetText(cardStarsTxt, CardLook::LevelCounter(*card, *data));
  const bool equipped = data->IsCardInSet(name);
  ui::SetActive(cardEquippedIcon, equipped);
  ui::SetActive(cardUnequippedIcon, !equipped);
}

void CardCellController::Clicked() {
  // An empty name, as before CreateMe has run, is treated like an empty slot.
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

// Unlike the tapped purchase, this plays no click sound and takes the view's separate tutorial
// call.
void CardCellController::buyCardSlotTutorial() {
  if (cardsView) cardsView->BuyCardSlotTutorial();
}
