/*
 * Sells chests of one or five cards for gems. Both buttons pass their price and card count to
 * OpenPaid, which makes its checks before it takes gems and leaves the drawing to the opening
 * pop-up. The tutorial's chest goes straight to that pop-up, with no price and none of those
 * checks. Leaving, by the list or by the close button, hides this pop-up.
 */
#include "game/ui/cards/CardsBuyChestPopUpController.h"

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/cards/CardsListPopUpController.h"
#include "game/ui/cards/CardsOpenChestPopUpController.h"
#include "game/ui/cards/CardsViewController.h"

void CardsBuyChestPopUpController::Start() {
  const CardsData* data = CardsData::instance;
  if (!data) return;
  if (chest_1_PriceTxt)
    chest_1_PriceTxt->text = Quorvik::GlobalVars::floatToString(static_cast<float>(data->GetOpen1Price()), "n0");
  if (chest_5_PriceTxt)
    chest_5_PriceTxt->text = Quorvik::GlobalVars::floatToString(static_cast<float>(data->GetOpen5Price()), "n0");
}

void CardsBuyChestPopUpController::OnEnable() {
  // Showing the pop-up is itself what calls tutorial step 21, so no tap is needed.
  if (TutorialController::tutorialStepReached == 21 && TutorialController::instance)
    TutorialController::instance->CallTutorialStep(21, 0);
}

void CardsBuyChestPopUpController::Update() {
  const CardsData* data = CardsData::instance;
  // Asked each frame, so the badge follows the collection without being told of an unlock.
  ui::SetActive(unlockCardsNotificationObj, data && data->CanUnlockCardsLevel());
}

void CardsBuyChestPopUpController::open_1_Chest() {
  if (const CardsData* data = CardsData::instance) OpenPaid(data->GetOpen1Price(), 1);
}

void CardsBuyChestPopUpController::open_5_Chest() {
  if (const CardsData* data = CardsData::instance) OpenPaid(data->GetOpen5Price(), 5);
}

void CardsBuyChestPopUpController::OpenPaid(int price, int cards) {
  AudioManager::Play(&AudioManager::btnClickSfx);
  GameManager* gm = GameManager::instance;
  const CardsData* data = CardsData::instance;
  // Needed to open the chest, and its active object is also the sign that a reveal is still on
  // screen.
  CardsOpenChestPopUpController* opening = cardsOpenChestPopUpControllerInst;
  // A second tap while the first chest is being revealed buys nothing.
  if (!gm || !data || !opening || opening->gameObject()->activeSelf()) return;
  // A balance equal to the price is enough: 100 gems buy a chest priced at 100.
  if (gm->currentGem < price) {
    Toast::Show(engine::Localization::Get("ALERT_LACK_GEMS"));
    return;
  }
  // Gems are never taken for a chest that could draw nothing.
  if (!data->HasDrawableCards()) {
    engine::Log::Error("Cards: no card can be drawn; the chest is not sold");
    return;
  }
  // The gems and the chest's cards are stored together.
  engine::Prefs::Transaction transaction;
  gm->SubGem(price);
  opening->OpenChest(cards, false);
  transaction.Commit();
}

void CardsBuyChestPopUpController::Open_5_Chests_Tutorial() {
  if (cardsOpenChestPopUpControllerInst) cardsOpenChestPopUpControllerInst->OpenChest(5, true);
}

void CardsBuyChestPopUpController::showListCardsClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (cardsListPopUpControllerInst) {
    // The list is rebuilt each time it is opened this way, so cards drawn since the last visit
    // show up as owned.
    cardsListPopUpControllerInst->gameObject()->SetActive(true);
    cardsListPopUpControllerInst->CreateMe();
  }
  gameObject()->SetActive(false);
}

void CardsBuyChestPopUpController::closeClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  // The set row is rebuilt on the way out, since the chests may have changed the cards it shows.
  if (cardsView) cardsView->InitialiseCurrentSetCards();
  gameObject()->SetActive(false);
}
