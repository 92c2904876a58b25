/*
 * Does the work behind the tutorial's steps when the player taps the highlighted control. A tap
 * runs a step's ExecuteTutorialStep, which reaches a screen through GameManager and its UIManager,
 * acts on it, often asks for the next step through CallStep, and at last makes the base call that
 * hides the step and counts it done. A screen or row that is not there is passed over and the step
 * still goes on to its end. Steps whose control is made at run time look it up through one private
 * finder for both highlight and tap.
 */
#include "game/tutorial/steps/TutorialSteps.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/StoredValues.h"
#include "game/quests/AchievementsController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseController.h"
#include "game/ui/cards/CardCellController.h"
#include "game/ui/cards/CardViewInfoPopUpController.h"
#include "game/ui/cards/CardsBuyChestPopUpController.h"
#include "game/ui/cards/CardsViewController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/home/WorldTileController.h"
#include "game/ui/quests/AchievementCellController.h"
#include "game/ui/quests/AchievementsMultiplierPopUpController.h"
#include "game/ui/quests/AchievementsPopUpController.h"
#include "game/ui/research/ResearchSlotController.h"
#include "game/ui/research/ResearchUpgradeItemController.h"
#include "game/ui/research/ResearchViewController.h"
#include "game/ui/rewards/BattleBonusGoldPopUpController.h"
#include "game/ui/rewards/WavePrizeCellController.h"
#include "game/ui/rewards/WavesRewardsPopUpController.h"
#include "game/core/GameManager.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/upgrades/factory/FactoryView.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/home/HomeView.h"
#include "game/ui/battle/MainBoard.h"
#include "game/ui/battleend/ResultView.h"
#include "game/ui/battleend/RetriveView.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/UpgradeItemModel.h"

namespace {

GameManager* Game() { return GameManager::instance; }
UIManager* Ui() { return GameManager::instance ? GameManager::instance->uiManager : nullptr; }

void CallStep(int step, float delay) {
  if (TutorialController::instance) TutorialController::instance->CallTutorialStep(step, delay);
}

// The first row of the attack line among the live rows of the given kind. The list is found again
// at every use: boards rebuild their rows.
UpgradeItem* AttackRow(std::vector<UpgradeItem*>& rows, UpgradeItem::TYPE type) {
  // The caller's list outlives the tap, so it is emptied first; otherwise front() could return a
  // row from an earlier look-up that the board has since rebuilt.
  rows.clear();
  // Battle and Factory rows share this one static list, so the type test keeps a coin purchase off
  // a Factory row and a gold purchase off a battle row. Rows still without data are skipped before
  // nameID is read.
  for (UpgradeItem* row : UpgradeItem::upgradeItems)
    if (row && row->type == type && row->currentData && row->currentData->nameID == "ATK") rows.push_back(row);
  return rows.empty() ? nullptr : rows.front();
}

}  // namespace

void TutorialStep_0_Controller::StartTutorialStep() {
  if (TutorialController::instance) TutorialController::instance->LogTutorialStartedOnce();
  TutorialStepController::StartTutorialStep();
}

void TutorialStep_0_Controller::ExecuteTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->homeView) ui->homeView->GoBattle();
  TutorialStepController::ExecuteTutorialStep();
}

void PausingTutorialStep::OnEnable() {
  GameManager* gm = Game();
  // The flag is set afresh at each showing: true when the battle was running and this step stopped
  // it, false in any other state, so hiding the step later leaves a pause that was already there
  // alone.
  pausedHere = gm && gm->currentState == GAME_STATE::PLAYING;
  if (pausedHere) gm->PauseGame();
}

void PausingTutorialStep::OnDisable() {
  // Steps 1 and 2 let the battle go here; 19 and 26 have done so in their work already, and a
  // step hidden without its work (another step started) must not leave the battle stopped.
  ResumeOwnPause();
}

// A second call does nothing, because the first one drops the flag; steps that resume early rely
// on this when OnDisable follows.
void PausingTutorialStep::ResumeOwnPause() {
  GameManager* gm = Game();
  // Only a pause of our own is undone: another screen may have paused the battle meanwhile.
  if (pausedHere && gm && gm->currentState == GAME_STATE::PAUSING) gm->ResumeGame();
  // Dropped even when nothing was resumed, so a later call cannot end a pause that another screen
  // has made since.
  pausedHere = false;
}

void TutorialStep_1_Controller::StartTutorialStep() {
  // Shown again (another trigger in the same run), the step asks for all its taps again.
  upgradeClickedCount = 0;
  if (UIManager* ui = Ui(); ui && ui->gameView) {
    GameView* view = ui->gameView;
    ui::SetActive(view->upgradeTabsHolder, true);
    ui::SetActive(view->upgradeContentHolder, true);
    if (view->mainBoard) view->mainBoard->ClickAtkTab();
  }
  TutorialStepController::StartTutorialStep();
}

void TutorialStep_1_Controller::ExecuteTutorialStep() {
  if (UpgradeItem* row = AttackRow(upgradeButtons, UpgradeItem::TYPE::IN_GAME)) row->UpgradeByCoin();
  // With the default of 3, the first two taps leave the count at 1 and 2 and return with the
  // overlay still up; the third makes it 3, 3 < 3 fails and the step ends.
  if (++upgradeClickedCount < timesToUpgradeAttack) return;
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_2_Controller::StartTutorialStep() {
  timesClicked = 0;
  if (UIManager* ui = Ui(); ui && ui->gameView) ui::SetActive(ui->gameView->gameSpeedBtn, true);
  TutorialStepController::StartTutorialStep();
}

void TutorialStep_2_Controller::ExecuteTutorialStep() {
  if (GameManager* gm = Game()) gm->ChangeGameSpeed();
  if (++timesClicked < timesToClickSpeedUp) return;
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_3_Controller::ExecuteTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->retriveView) ui->retriveView->RetriveByRewardVideoCB();
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_4_Controller::ExecuteTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->resultView) ui->resultView->ClaimMultiplyFromTutorial();
  CallStep(5, 2);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_5_Controller::ExecuteTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->homeTab) ui->homeTab->ChooseFactory();
  CallStep(6, 0.5f);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_6_Controller::ExecuteTutorialStep() {
  // The gift is an int (500 by default) and MoreGold is handed a float; whole numbers up to
  // 16,777,216 convert exactly.
  if (GameManager* gm = Game()) gm->MoreGold(static_cast<float>(goldGift));
  CallStep(7, 1);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_7_Controller::ExecuteTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->factoryView) ui->factoryView->UnlockAtk();
  CallStep(8, 1);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_8_Controller::ExecuteTutorialStep() {
  if (UpgradeItem* row = AttackRow(upgradeButtons, UpgradeItem::TYPE::FACTORY)) row->UpgradeByGold();
  TutorialStepController::ExecuteTutorialStep();
}

namespace {

// The components of type T at or under object, depth first over active objects.
template <typename T>
void Collect(engine::GameObject* object, std::vector<T*>& out) {
  // An inactive object cuts off its whole branch, so rows under a hidden parent are not found.
  // Only the object's own flag is read: an inactive ancestor above the starting object does not
  // stop the walk.
  if (!object || !object->activeSelf()) return;
  // Parents come before their children and siblings keep their order, which is what makes front()
  // and index 1 mean the first and second cell for the callers.
  if (T* c = object->GetComponent<T>()) out.push_back(c);
  for (engine::Transform* child : object->transform()->children()) Collect(child->gameObject(), out);
}

template <typename T>
std::vector<T*> Under(engine::GameObject* object) {
  std::vector<T*> out;
  Collect(object, out);
  return out;
}

engine::GameObject* ObjectOf(engine::Component* c) { return c ? c->gameObject() : nullptr; }

// The first active object named name at or under object.
engine::GameObject* Named(engine::GameObject* object, const std::string& name) {
  // A hidden object counts as absent along with everything below it; step 29 relies on this to
  // tell whether a slot is running.
  if (!object || !object->activeSelf()) return nullptr;
  if (object->name == name) return object;
  for (engine::Transform* child : object->transform()->children())
    if (engine::GameObject* found = Named(child->gameObject(), name)) return found;
  return nullptr;
}

bool AchievementReady() {
  return AchievementsController::instance && AchievementsController::instance->HasClaimableAchievement();
}

CardsViewController* Cards() {
  UIManager* ui = Ui();
  return ui ? ui->cardsView : nullptr;
}

CardsBuyChestPopUpController* ChestPopUp() {
  CardsViewController* cards = Cards();
  return cards && cards->cardsChestPopUp ? cards->cardsChestPopUp->GetComponent<CardsBuyChestPopUpController>() : nullptr;
}

ResearchViewController* Research() {
  UIManager* ui = Ui();
  return ui ? ui->researchView : nullptr;
}

void GoBattle() {
  if (UIManager* ui = Ui(); ui && ui->homeView) ui->homeView->GoBattle();
}

}  // namespace

WavePrizeCellController* TutorialStep_9_Controller::Cell() {
  UIManager* ui = Ui();
  // Rebuilt at each call from the active prize cells under home, whatever their world. The test
  // below then picks one: a cell of world 1, wave 3 is passed over, one of world 0, wave 3 is
  // returned.
  wavePrizeCellControllers = Under<WavePrizeCellController>(ui && ui->homeView ? ui->homeView->gameObject() : nullptr);
  for (WavePrizeCellController* cell : wavePrizeCellControllers)
    if (cell->worldNum == 0 && cell->waveNum == 3) return cell;
  return nullptr;
}

engine::GameObject* TutorialStep_9_Controller::HighlightTarget() { return ObjectOf(Cell()); }

void TutorialStep_9_Controller::ExecuteTutorialStep() {
  if (WavePrizeCellController* cell = Cell()) cell->clickMe();
  CallStep(10, 1);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_10_Controller::ExecuteTutorialStep() {
  // The prize, its "collected" mark and the step move on together.
  engine::Prefs::Transaction t;
  if (UIManager* ui = Ui(); ui && ui->wavesRewardsPopUp) ui->wavesRewardsPopUp->collectPrizeFromTutorial();
  CallStep(11, 1);
  TutorialStepController::ExecuteTutorialStep();
  t.Commit();
}

// Whether an achievement is ready is asked after the reward is claimed and at the moment of the
// tap, not a second later when the chosen step starts.
void TutorialStep_11_Controller::ExecuteTutorialStep() {
  engine::Prefs::Transaction t;
  if (UIManager* ui = Ui(); ui && ui->homeView) ui->homeView->ClaimHomeTimerReward(false);
  // With no achievement ready the step after is 12, which sends the player to one more battle
  // rather than leaving home with nothing to tap.
  CallStep(AchievementReady() ? 13 : 12, 1);
  TutorialStepController::ExecuteTutorialStep();
  t.Commit();
}

void TutorialStep_12_Controller::ExecuteTutorialStep() {
  GoBattle();
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_13_Controller::StartTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->homeView) ui::SetActive(ui->homeView->achievementsButton, true);
  TutorialStepController::StartTutorialStep();
}

void TutorialStep_13_Controller::ExecuteTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->homeView) ui::SetActive(ui->homeView->questsPopUp, true);
  CallStep(14, 1);
  TutorialStepController::ExecuteTutorialStep();
}

AchievementCellController* TutorialStep_14_Controller::Cell() {
  UIManager* ui = Ui();
  AchievementsPopUpController* popUp = ui && ui->homeView ? ui->homeView->AchievementsPopUpControllerInst : nullptr;
  const AchievementsController* data = AchievementsController::instance;
  if (!popUp || !data) return nullptr;
  // Cells are tried in the pop-up's order and the first whose achievement has reached its current
  // target wins. With a null cell, an unreached target and a reached one, the third cell is
  // returned.
  for (AchievementCellController* cell : popUp->cells) {
    const AchievementItemModel* a = cell ? data->FindAchievement(cell->achievementID) : nullptr;
    if (a && a->isCurrentTargetReached) return cell;
  }
  return nullptr;
}

engine::GameObject* TutorialStep_14_Controller::HighlightTarget() {
  AchievementCellController* cell = Cell();
  // The claim button is preferred; a cell without one is highlighted whole, and without a cell the
  // result is null.
  return cell && cell->claimButton ? cell->claimButton->gameObject() : ObjectOf(cell);
}

void TutorialStep_14_Controller::ExecuteTutorialStep() {
  UIManager* ui = Ui();
  AchievementCellController* cell = Cell();
  if (cell && ui && ui->homeView && ui->homeView->AchievementsPopUpControllerInst)
    ui->homeView->AchievementsPopUpControllerInst->OpenMultiplierPopUp(cell->achievementID, cell);
  CallStep(15, 1);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_15_Controller::ExecuteTutorialStep() {
  engine::Prefs::Transaction t;
  UIManager* ui = Ui();
  AchievementsPopUpController* popUp = ui && ui->homeView ? ui->homeView->AchievementsPopUpControllerInst : nullptr;
  if (popUp && popUp->achievementsMultiplierPopUpInst) popUp->achievementsMultiplierPopUpInst->CollectDoubleRewardTutorial();
  TutorialStepController::ExecuteTutorialStep();
  t.Commit();
}

void TutorialStep_16_Controller::StartTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->homeView) ui::SetActive(ui->homeView->extraGoldBtn, true);
  TutorialStepController::StartTutorialStep();
}

void TutorialStep_16_Controller::ExecuteTutorialStep() {
  if (UIManager* ui = Ui()) {
    if (ui->gameView) ui::SetActive(ui->gameView->extraGoldBtn, true);
    ui::SetActive(ui->battleBonusGoldPopUpInst, true);
  }
  CallStep(17, 1);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_17_Controller::ExecuteTutorialStep() {
  engine::Prefs::Transaction t;
  if (BattleBonusGoldPopUpController* popUp = BattleBonusGoldPopUpController::instance) {
    popUp->ActivateBonusGold();
    popUp->closePopUp();
  }
  Toast::Show("EXTRA GOLD IS ACTIVATED!");
  CallStep(18, 1);
  TutorialStepController::ExecuteTutorialStep();
  t.Commit();
}

void TutorialStep_18_Controller::ExecuteTutorialStep() {
  GoBattle();
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_19_Controller::ExecuteTutorialStep() {
  // Must stay ahead of ShowView, which pauses the battle for the cards screen: this call clears
  // pausedHere, so the OnDisable caused by the base call leaves that new pause in place.
  ResumeOwnPause();
  if (CardsViewController* cards = Cards()) cards->ShowView();
  // The unlock is written twice: to the store, where a later run can read it, and to the
  // GameManager's flag for the running game. Changing one alone would leave the two apart.
  StoredValues::SetBool("isCardsUnlocked", true);
  if (GameManager* gm = Game()) gm->isCardsUnlocked = true;
  CallStep(20, 1);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_20_Controller::ExecuteTutorialStep() {
  if (CardsViewController* cards = Cards()) ui::SetActive(cards->cardsChestPopUp, true);
  CallStep(21, 1);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_21_Controller::ExecuteTutorialStep() {
  engine::Prefs::Transaction t;
  if (CardsBuyChestPopUpController* chests = ChestPopUp()) {
    chests->Open_5_Chests_Tutorial();
    if (CardsViewController* cards = Cards()) cards->InitialiseCurrentSetCards();
    chests->gameObject()->SetActive(false);
  }
  TutorialStepController::ExecuteTutorialStep();
  t.Commit();
}

CardCellController* TutorialStep_22_Controller::Cell() {
  CardsViewController* cards = Cards();
  if (!cards || !cards->cardsInInventoryHolder) return nullptr;
  // Cells marked kNone or kBuyWithDiamonds do not name a card, so the first cell past them is
  // taken. For kBuyWithDiamonds, kNone, then a named card, the third cell is returned.
  for (CardCellController* cell : Under<CardCellController>(cards->cardsInInventoryHolder))
    if (cell->cardItemName != CardCellController::kNone && cell->cardItemName != CardCellController::kBuyWithDiamonds)
      return cell;
  return nullptr;
}

engine::GameObject* TutorialStep_22_Controller::HighlightTarget() { return ObjectOf(Cell()); }

void TutorialStep_22_Controller::ExecuteTutorialStep() {
  if (CardCellController* cell = Cell()) cell->showCardInfoPopUpClicked();
  CallStep(23, 1);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_23_Controller::ExecuteTutorialStep() {
  if (CardsViewController* cards = Cards(); cards && cards->cardInfoPopUpControllerInst)
    cards->cardInfoPopUpControllerInst->equipClicked();
  TutorialStepController::ExecuteTutorialStep();
}

CardCellController* TutorialStep_24_Controller::Cell() {
  CardsViewController* cards = Cards();
  if (!cards || !cards->cardsInSetHolder) return nullptr;
  std::vector<CardCellController*> cells = Under<CardCellController>(cards->cardsInSetHolder);
  // Index 1 is the second active cell in hierarchy order. With a single cell the size test gives
  // null, so the overlay waits instead of reading past the end.
  return cells.size() > 1 ? cells[1] : nullptr;
}

engine::GameObject* TutorialStep_24_Controller::HighlightTarget() { return ObjectOf(Cell()); }

void TutorialStep_24_Controller::ExecuteTutorialStep() {
  engine::Prefs::Transaction t;
  if (CardCellController* cell = Cell()) cell->buyCardSlotTutorial();
  // Step 25 is passed over: one count here, the base's the other.
  TutorialController::SetStepReached(TutorialController::tutorialStepReached + 1);
  // With step 24 reached, the call above makes it 25 and this one's count makes it 26.
  TutorialStepController::ExecuteTutorialStep();
  t.Commit();
}

void TutorialStep_26_Controller::ExecuteTutorialStep() {
  // As in step 19, this clears pausedHere before the view opens, so hiding the step later cannot
  // end a pause begun by the view.
  ResumeOwnPause();
  if (ResearchViewController* research = Research()) research->ShowView();
  StoredValues::SetBool("isResearchUnlocked", true);
  if (GameManager* gm = Game()) gm->isResearchUnlocked = true;
  CallStep(27, 1);
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_27_Controller::ExecuteTutorialStep() {
  // The gift and the step count share one transaction: stored apart, a kill between them could
  // leave the crystals paid with the step still open, and the gift would be paid again.
  engine::Prefs::Transaction t;
  if (GameManager* gm = Game()) gm->MoreCrystals(crystalGift);
  CallStep(28, 1);
  TutorialStepController::ExecuteTutorialStep();
  t.Commit();
}

ResearchUpgradeItemController* TutorialStep_28_Controller::Row() {
  ResearchViewController* research = Research();
  if (!research || !research->generalResearchHolder) return nullptr;
  std::vector<ResearchUpgradeItemController*> rows = Under<ResearchUpgradeItemController>(research->generalResearchHolder);
  return rows.empty() ? nullptr : rows.front();
}

engine::GameObject* TutorialStep_28_Controller::HighlightTarget() {
  ResearchUpgradeItemController* row = Row();
  // The search skips hidden objects, so a row whose buy button is off is highlighted as a whole;
  // without a row the result is null.
  engine::GameObject* buy = row ? Named(row->gameObject(), "buyResearchBtn") : nullptr;
  return buy ? buy : ObjectOf(row);
}

void TutorialStep_28_Controller::ExecuteTutorialStep() {
  if (ResearchUpgradeItemController* row = Row()) row->BuyResearch();
  CallStep(29, 1);
  TutorialStepController::ExecuteTutorialStep();
}

ResearchSlotController* TutorialStep_29_Controller::Slot() {
  ResearchViewController* research = Research();
  if (!research) return nullptr;
  // Slot number 1 is wanted wherever it stands in the list; failing that, the first entry is used,
  // which may itself be null, so callers test the result.
  for (ResearchSlotController* slot : research->researchSlots)
    if (slot && slot->slotNum == 1) return slot;
  return research->researchSlots.empty() ? nullptr : research->researchSlots.front();
}

void TutorialStep_29_Controller::StartTutorialStep() {
  ResearchSlotController* slot = Slot();
  // An active runningSlot object is the sign of a research in progress. Without it step 30 is
  // asked for with no delay, and the early return skips the base call that would show this step's
  // overlay. With no slot at all the step is shown and waits.
  if (slot && !Named(slot->gameObject(), "runningSlot")) {
    CallStep(30, 0);
    return;
  }
  TutorialStepController::StartTutorialStep();
}

engine::GameObject* TutorialStep_29_Controller::HighlightTarget() {
  ResearchSlotController* slot = Slot();
  engine::GameObject* reduce = slot ? Named(slot->gameObject(), "watchAdToReduceTimerBtn") : nullptr;
  return reduce ? reduce : ObjectOf(slot);
}

void TutorialStep_29_Controller::ExecuteTutorialStep() {
  engine::Prefs::Transaction t;
  if (ResearchSlotController* slot = Slot()) slot->ReduceTime();
  CallStep(30, 1);
  TutorialStepController::ExecuteTutorialStep();
  t.Commit();
}

void TutorialStep_30_Controller::ExecuteTutorialStep() {
  // The gifts, the end and the closing event owed to analytics are stored together: a kill can
  // neither pay twice nor lose the event.
  engine::Prefs::Transaction t;
  if (GameManager* gm = Game()) {
    gm->MoreGold(static_cast<float>(goldGift));
    gm->MoreCrystals(crystalGift);
    gm->MoreGems(gemGift);
  }
  TutorialController* tutorial = TutorialController::instance;
  TutorialStepController::ExecuteTutorialStep();
  // Comes after the base call, so the last step is counted before the end is logged, and before
  // Commit, so the event is stored with the gifts.
  if (tutorial) tutorial->LogTutorialFinished();
  t.Commit();
}
