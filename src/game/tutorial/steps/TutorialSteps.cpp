#include "game/tutorial/steps/TutorialSteps.h"

#include "engine/scene/GameObject.h"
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

void SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

// The first row of the attack line among the live rows of the given kind. The list is found again
// at every use: boards rebuild their rows.
UpgradeItem* AttackRow(std::vector<UpgradeItem*>& rows, UpgradeItem::TYPE type) {
  rows.clear();
  for (UpgradeItem* row : UpgradeItem::upgradeItems)
    if (row && row->type == type && row->currentData && row->currentData->nameID == "ATK") rows.push_back(row);
  return rows.empty() ? nullptr : rows.front();
}

}  // namespace

void TutorialStep_0_Controller::StartTutorialStep() {
  if (TutorialController::instance) TutorialController::LogTutorialStartedOnce(*TutorialController::instance);
  TutorialStepController::StartTutorialStep();
}

void TutorialStep_0_Controller::ExecuteTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->homeView) ui->homeView->GoBattle();
  TutorialStepController::ExecuteTutorialStep();
}

void PausingTutorialStep::OnEnable() {
  GameManager* gm = Game();
  pausedHere = gm && gm->currentState == GAME_STATE::PLAYING;
  if (pausedHere) gm->PauseGame();
}

void PausingTutorialStep::OnDisable() {
  GameManager* gm = Game();
  // Only a pause of our own is undone: another screen may have paused the battle meanwhile.
  if (pausedHere && gm && gm->currentState == GAME_STATE::PAUSING) gm->ResumeGame();
  pausedHere = false;
}

void TutorialStep_1_Controller::StartTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->gameView) {
    GameView* view = ui->gameView;
    SetActive(view->upgradeTabsHolder, true);
    SetActive(view->upgradeContentHolder, true);
    if (view->mainBoard) view->mainBoard->ClickAtkTab();
  }
  TutorialStepController::StartTutorialStep();
}

void TutorialStep_1_Controller::ExecuteTutorialStep() {
  if (UpgradeItem* row = AttackRow(upgradeButtons, UpgradeItem::TYPE::IN_GAME)) row->UpgradeByCoin();
  if (++upgradeClickedCount < timesToUpgradeAttack) return;
  TutorialStepController::ExecuteTutorialStep();
}

void TutorialStep_2_Controller::StartTutorialStep() {
  if (UIManager* ui = Ui(); ui && ui->gameView) SetActive(ui->gameView->gameSpeedBtn, true);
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
