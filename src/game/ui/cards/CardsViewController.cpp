/*
 * Builds the card screen from CardsData and turns taps into changes of that collection. Such
 * changes come back through the signals connected in Listen, which rebuild the cells in
 * InitialiseCurrentSetCards, so the buying methods do not touch the cells themselves. ShowView
 * also rebuilds, because signals are ignored while the object is inactive. The builds counter lets
 * changeCardSetClicked tell whether a signal has already done the work. pausedBattle links
 * ShowView and HideView: only a battle paused by this screen is resumed by it.
 */
#include "game/ui/cards/CardsViewController.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/LocalizedLabel.h"
#include "game/ui/cards/CardCellController.h"
#include "game/ui/cards/CardViewInfoPopUpController.h"
#include "game/ui/cards/CardsListPopUpController.h"
#include "game/ui/cards/CardsOpenChestPopUpController.h"

namespace {
void CallTutorialStep(int step, float delay) {
  if (TutorialController::instance) TutorialController::instance->CallTutorialStep(step, delay);
}
}  // namespace

// ShowView sets isInitDone too, so a screen shown before its Start is not built a second time.
void CardsViewController::Start() {
  if (!isInitDone) InitView();
}

void CardsViewController::InitView() {
  Listen();
  if (CardsData::instance) changeCardSetClicked(CardsData::instance->currentSetChoosed);
  isInitDone = true;
}

void CardsViewController::Update() {
  const CardsData* data = CardsData::instance;
  // Checked every frame, so the badge needs no signal of its own.
  ui::SetActive(unlockCardsNotificationObj, data && data->CanUnlockCardsLevel());
}

void CardsViewController::SetLangText() {
  if (cardsMenuLabelTxt) cardsMenuLabelTxt->text = engine::Localization::Get("TAB_CARDS");
  LocalizedLabel::RefreshAll(gameObject());
}

// The screen follows the collection: a chest, a level-up, an equip or a slot bought anywhere
// (the tutorial, a pop-up) shows at once.
void CardsViewController::Listen() {
  // Called from both InitView and ShowView, so a collection absent at the first call is picked up
  // later. The flag prevents a second set of connections, which would rebuild the cells twice per
  // change.
  if (listening || !CardsData::instance) return;
  listening = true;
  CardsData& data = *CardsData::instance;
  auto rebuild = [this] {
    // Changes made while the screen is hidden are dropped here; the next ShowView builds from the
    // current data.
    if (gameObject()->activeInHierarchy()) InitialiseCurrentSetCards();
  };
  connections += data.cardsChanged.Connect(rebuild);
  connections += data.setChanged.Connect([rebuild](int) { rebuild(); });
  connections += data.slotsChanged.Connect([rebuild](int) { rebuild(); });
}

void CardsViewController::ShowView() {
  // Activated first, since the rebuild handler ignores signals while the object is inactive.
  gameObject()->SetActive(true);
  BaseView::ShowView();
  SetLangText();
  Listen();
  GameManager* gm = GameManager::instance;
  // pausedBattle covers a second ShowView during the same visit, when the battle is already paused
  // and the state is no longer PLAYING.
  const bool overBattle = pausedBattle || (gm && gm->currentState == GAME_STATE::PLAYING);
  ui::SetActive(closeBtn, overBattle);
  if (scrollContentRectMask) {
    scrollContentRectMask->left = scrollContentRectMask->top = scrollContentRectMask->right = 0;
    scrollContentRectMask->bottom = overBattle ? 0 : homeBottomInset;
  }
  ui::SetActive(settingsButton, !overBattle);
  if (overBattle) {
    ui::SetActive(mainMenuResourcesHolder, true);
    // Only a running battle is paused here: pausing a pause would keep it paused on closing.
    if (!pausedBattle && gm && gm->currentState == GAME_STATE::PLAYING) {
      gm->PauseGame();
      pausedBattle = true;
    }
  }
  if (CardsData::instance) changeCardSetClicked(CardsData::instance->currentSetChoosed);
  isInitDone = true;
  const int step = TutorialController::tutorialStepReached;
  // Called last, when the cells and the selectors are already in place.
  if (step == 20 || step == 22 || step == 24) CallTutorialStep(step, 0);
}

void CardsViewController::HideView() {
  BaseView::HideView();
  ClosePopUps();
  // Deactivated in the same call that starts the fade, so the screen disappears at once.
  gameObject()->SetActive(false);
  GameManager* gm = GameManager::instance;
  if (pausedBattle) {
    pausedBattle = false;
    // If something else has already taken the battle out of PAUSING, it is left in its new state
    // and the currency bar is not touched.
    if (gm && gm->currentState == GAME_STATE::PAUSING) {
      ui::SetActive(mainMenuResourcesHolder, false);
      gm->ResumeGame();
    }
  }
  ui::SetActive(settingsButton, true);
}

void CardsViewController::closeClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  HideView();
}

void CardsViewController::ClosePopUps() {
  if (cardInfoPopUpControllerInst) ui::SetActive(cardInfoPopUpControllerInst->gameObject(), false);
  if (cardsOpenChestPopUpControllerInst) ui::SetActive(cardsOpenChestPopUpControllerInst->gameObject(), false);
  if (cardsListPopUpControllerInst) ui::SetActive(cardsListPopUpControllerInst->gameObject(), false);
  ui::SetActive(cardsChestPopUp, false);
}

void CardsViewController::changeCardSetClicked(int setNum) {
  CardsData* data = CardsData::instance;
  if (!data) return;
  // Sets count from 1 and the looks from 0: setNum 2 lights setOnLooks[1] and shows the OFF looks
  // of the other two. Any other number leaves the selectors as they are but is still passed to the
  // collection.
  if (setNum >= 1 && setNum <= 3)
    for (int i = 0; i < 3; ++i) {
      ui::SetActive(setOnLooks[static_cast<size_t>(i)], i + 1 == setNum);
      ui::SetActive(setOffLooks[static_cast<size_t>(i)], i + 1 != setNum);
    }
  // If builds is 7 here and 8 after ChangeCardSet, the signal has rebuilt the cells; if it is
  // still 7, they are built below.
  const int before = builds;
  data->ChangeCardSet(setNum);
  // The collection's signal rebuilt the cells unless the set was refused or the screen is hidden.
  if (builds == before) InitialiseCurrentSetCards();
}

void CardsViewController::ClearCells(engine::GameObject* holder) {
  if (!holder) return;
  // A copy of the list, so destroying cells cannot disturb the loop.
  const std::vector<engine::Transform*> children = holder->transform()->children();
  for (engine::Transform* child : children) {
    engine::GameObject* cell = child->gameObject();
    // A tap on a cell already replaced does nothing (a second quick tap on a slot offer).
    if (auto* controller = cell->GetComponent<CardCellController>()) controller->cardsView = nullptr;
    // Takes the cell off the screen at once, without depending on when Destroy takes effect.
    cell->SetActive(false);
    scene().Destroy(cell);
  }
}

// Creates one cell from the template. The name is a card's or one of the CardCellController
// markers for an empty slot or the slot offer. The cell is activated only after CreateMe has
// filled it.
void CardsViewController::AddCell(engine::GameObject* holder, const std::string& name) {
  if (!holder) return;
  engine::GameObject* cell = scene().pool().Instantiate(cardCellTemplate, {}, holder);
  auto* controller = cell ? cell->GetComponent<CardCellController>() : nullptr;
  if (!controller) return;
  cell->transform()->localPosition = {};
  cell->transform()->localScale = engine::Vector3::one();
  controller->cardsView = this;
  controller->CreateMe(name);
  cell->SetActive(true);
}

void CardsViewController::InitialiseCurrentSetCards() {
  // Counted before any early return, so changeCardSetClicked sees that a rebuild was attempted.
  ++builds;
  ClearCells(cardsInSetHolder);
  ClearCells(cardsInInventoryHolder);
  ui::SetActive(thirdSelector, false);
  const CardsData* data = CardsData::instance;
  if (!data || !cardsInSetHolder || !cardsInInventoryHolder) return;

  const std::vector<std::string> inSet = data->GetCurrentSetCards();
  int rowCells = 0;
  auto rowCell = [this, &rowCells](const std::string& name) {
    AddCell(cardsInSetHolder, name);
    ++rowCells;
  };
  for (const std::string& name : inSet) rowCell(name);
  // Pads the row with empty cells up to the slot count: 2 equipped cards and 4 slots give two
  // kNone cells. rowCells counts these and the offer too, for the centring below.
  for (int i = static_cast<int>(inSet.size()); i < data->currentCardsSlots; ++i) rowCell(CardCellController::kNone);
  if (data->currentCardsSlots < data->maxCardsSlots - 1) rowCell(CardCellController::kBuyWithDiamonds);

  bool anyOwned = false;
  // A level of at least 1 means owned. Equipped cards are not filtered out, so they appear in the
  // inventory as well as in the set row.
  for (const CardItemModel& card : data->cardItemsList)
    if (card.cardCurrentLevel >= 1) {
      AddCell(cardsInInventoryHolder, card.cardItemName);
      anyOwned = true;
    }
  ui::SetActive(noCardsHintObj, !anyOwned);

  // The set row stands in the middle of its holder, whatever the number of slots.
  if (auto* row = cardsInSetHolder->GetComponent<engine::GridLayoutGroup>()) {
    // Only the first line counts when the cells wrap. For example, 4 cells 150 wide with 20
    // between them use 660; in a holder 800 wide the left padding becomes 70. A row wider than its
    // holder gets 0 instead of a negative padding.
    const int cells = std::min(rowCells, row->constraintCount);
    const float used = row->cellSize.x * static_cast<float>(cells) + row->spacing.x * static_cast<float>(std::max(cells - 1, 0));
    if (auto* rect = engine::RectTransform::Of(cardsInSetHolder)) row->paddingLeft = std::max((rect->sizeDelta.x - used) / 2, 0.0f);
  }
  // Placed now, so a tap in the same frame finds every cell where it is drawn.
  for (engine::GameObject* holder : {cardsInSetHolder, cardsInInventoryHolder})
    if (auto* grid = holder ? holder->GetComponent<engine::GridLayoutGroup>() : nullptr) grid->Arrange();
}

void CardsViewController::OpenCardInfoPopUp(const std::string& cardName) {
  if (!cardInfoPopUpControllerInst) return;
  cardInfoPopUpControllerInst->gameObject()->SetActive(true);
  cardInfoPopUpControllerInst->CreateMe(cardName);
  // The tutorial step comes after the pop-up is active and filled with the card.
  if (TutorialController::tutorialStepReached == 23) CallTutorialStep(23, 0);
}

void CardsViewController::OpenChestPopUp() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  ui::SetActive(cardsChestPopUp, true);
}

void CardsViewController::BuyCardSlotWithDiamonds() {
  CardsData* data = CardsData::instance;
  GameManager* gm = GameManager::instance;
  if (!data || !gm) return;
  const int cost = data->GetCardSlotUnlockCost();
  // A negative price ends the purchase silently, before the gem check, which it would otherwise
  // pass.
  if (cost < 0) return;
  if (gm->currentGem < cost) {
    Toast::Show(engine::Localization::Get("ALERT_LACK_GEMS"));
    return;
  }
  // The gems and the slot are stored together, so a stored payment always comes with its slot. The
  // row is redrawn through slotsChanged.
  engine::Prefs::Transaction transaction;
  gm->SubGem(cost);
  data->SetCardsSlots(data->currentCardsSlots + 1);
  transaction.Commit();
}

// Gives the slot for free: neither the price nor the gem balance is looked at.
void CardsViewController::BuyCardSlotTutorial() {
  if (CardsData* data = CardsData::instance) data->SetCardsSlots(data->currentCardsSlots + 1);
}
