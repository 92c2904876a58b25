/*
 * Runs the home screen: it builds the world tiles, ties them to the carousel and decides which
 * buttons the player's progress allows. InitView creates the tiles and must come before ShowView
 * has any tiles to refresh. The carousel's current page is the selected world, which the battle
 * button, the locked hint and GoBattle read through SelectedWorld. Page changes come back through
 * a registered callback that dims the other tiles. Progress is read from the game manager's best
 * waves and the tutorial's reached step.
 */
#include "game/ui/home/HomeView.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/quests/AchievementsController.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/ui/home/ScrollRectSnapper.h"
#include "game/ui/framework/LocalizedLabel.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/home/WorldTileController.h"
#include "game/ui/rewards/IdleRewardBar.h"

namespace {
UIManager* Ui() { return GameManager::instance ? GameManager::instance->uiManager : nullptr; }

void CallStep(int step) {
  if (TutorialController::instance) TutorialController::instance->CallTutorialStep(step, 0);
}

// Ready means the current target is reached but the achievement as a whole is not finished.
bool SomeAchievementReady() {
  if (!AchievementsController::instance) return false;
  for (const AchievementItemModel& a : AchievementsController::instance->achievementItemsList)
    if (a.isCurrentTargetReached && !a.isAchievementFinished) return true;
  return false;
}
}  // namespace

// Falls back to world 0 without a carousel, and world 0 is always playable.
int HomeView::SelectedWorld() const { return scrollRectSnapperInst ? scrollRectSnapperInst->currentSnap : 0; }

// Checked each frame because the carousel can turn a page at any time.
void HomeView::Update() { UpdateBattleButton(); }

void HomeView::UpdateBattleButton() {
  const GameManager* gm = GameManager::instance;
  int s = SelectedWorld();
  // World 0 has no world before it, so it needs no best wave to be open.
  if (s == 0) {
    ui::SetActive(battleButton, true);
    ui::SetActive(battleLockedButton, false);
  } else if (gm && s < static_cast<int>(gm->bestWaveList.size())) {
    // World s opens once the world before it has reached wave 50: for s = 2, bestWaveList[1] = 49
    // keeps it locked and 50 opens it. An index past the end of the list leaves both buttons as
    // they were.
    bool open = gm->bestWaveList[static_cast<size_t>(s - 1)] > 49;
    ui::SetActive(battleButton, open);
    ui::SetActive(battleLockedButton, !open);
  }
}

void HomeView::InitView() {
  if (idleRewardBar) idleRewardBar->Prepare();
  // Old tiles go first, so calling InitView again replaces the row instead of adding to it.
  for (WorldTileController* tile : worldTilesControllerList)
    if (tile) scene().Destroy(tile->gameObject());
  worldTilesControllerList.clear();
  const GameManager* gm = GameManager::instance;
  int worlds = gm ? gm->WorldCount() : 1;
  if (worldTilesGrid) {
    for (int w = 0; w < worlds; ++w) {
      engine::GameObject* tileObject = scene().pool().Instantiate(worldTilePrefab, {}, worldTilesGrid);
      if (!tileObject) break;
      tileObject->name = "WorldTile:" + std::to_string(w + 1);
      tileObject->SetActive(true);
      auto* tile = tileObject->GetComponent<WorldTileController>();
      // Pushed even when the component is missing, so that index and world number stay equal; that
      // is why the loops over this list test for null.
      worldTilesControllerList.push_back(tile);
      if (tile) tile->createMe(w);
    }
    // The grid is one row of pages: as wide as its cells, which is what the carousel counts.
    if (auto* grid = worldTilesGrid->GetComponent<engine::GridLayoutGroup>()) {
      grid->constraintCount = std::max(1, worlds);
      if (auto* rt = engine::RectTransform::Of(worldTilesGrid)) {
        // The width counts the tiles really made, which can be fewer than worlds if the loop broke
        // off. Three cells of 600 with a spacing of 40 give 3 * 600 + 2 * 40 = 1880.
        auto n = static_cast<float>(worldTilesControllerList.size());
        rt->sizeDelta.x = n > 0 ? n * grid->cellSize.x + (n - 1) * grid->spacing.x : 0;
      }
      grid->Arrange();
    }
  }
  if (scrollRectSnapperInst) {
    // Registered before the snap below, since snapping is what calls it.
    scrollRectSnapperInst->registerAction([this](int index) { FocusTile(index, 0.2f); });
    scrollRectSnapperInst->snapToPosition(gm ? gm->currentWorld : 0);
  }
  // Sets the dimming at once: the snap above may still be waiting for the grid's size, and its
  // callback would fade instead.
  FocusTile(gm ? gm->currentWorld : 0, 0);
}

void HomeView::FocusTile(int index, float seconds) {
  constexpr float kBeside = 0.45f;
  for (size_t w = 0; w < worldTilesControllerList.size(); ++w) {
    WorldTileController* tile = worldTilesControllerList[w];
    auto* group = tile ? tile->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) continue;
    float to = static_cast<int>(w) == index ? 1.0f : kBeside;
    // Ends a fade still running on this tile, which would otherwise go on writing alpha against
    // the new value.
    scene().tweens().KillTarget(tile->gameObject());
    if (seconds <= 0) {
      group->alpha = to;
      continue;
    }
    scene().tweens().To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, seconds)
        ->SetTarget(tile->gameObject());
  }
}

void HomeView::SetLangText() {
  if (battleTxt) battleTxt->text = engine::Localization::Get("HOME_BATTLE");
  if (battleLockedTxt) battleLockedTxt->text = engine::Localization::Get("HOME_UNLOCK_INFO_LOCKED");
  if (idleRewardBar) idleRewardBar->SetLangText();
  // Tile texts are formatted with world and wave numbers, so each tile has to build them again.
  for (size_t w = 0; w < worldTilesControllerList.size(); ++w)
    if (worldTilesControllerList[w]) worldTilesControllerList[w]->UpdateTile(static_cast<int>(w));
  // The labels built with a key (the idle bar's claim button and the like) follow the language too.
  LocalizedLabel::RefreshAll(gameObject());
}

void HomeView::ShowView() {
  // A fade still running would overwrite the alpha set below.
  StopFade();
  EnsureCanvasGroup();
  gameObject()->SetActive(true);
  canvasGroup->alpha = 1;
  canvasGroup->interactable = true;
  canvasGroup->blocksRaycasts = true;
  SetLangText();
  isShow = true;
  // Also turns the world pictures back on, which HideView switched off through hideMe.
  for (size_t w = 0; w < worldTilesControllerList.size(); ++w)
    if (worldTilesControllerList[w]) worldTilesControllerList[w]->refreshMe(static_cast<int>(w));
  int step = TutorialController::tutorialStepReached;
  ui::SetActive(achievementsButton, step > 12);
  ui::SetActive(extraGoldBtn, step > 16);
  UpdateBattleButton();
  // Comes last, so a tutorial step starts on a home screen whose tiles and buttons are up to date.
  FireTutorialHooks();
}

void HomeView::FireTutorialHooks() {
  const GameManager* gm = GameManager::instance;
  switch (TutorialController::tutorialStepReached) {
    case 9:
      // Step 9 waits until the first world's best wave is at least 3; until then each showing of
      // home checks again.
      if (gm && !gm->bestWaveList.empty() && gm->bestWaveList[0] > 2) CallStep(9);
      break;
    case 5: CallStep(5); break;
    case 11: CallStep(11); break;
    case 12: CallStep(12); break;  // no achievement was ready after the idle reward: one more battle
    case 13:
      ui::SetActive(achievementsButton, true);
      if (SomeAchievementReady()) CallStep(13);
      break;
    case 16:
      // ShowView shows this button only past step 16, so step 16 itself has to turn it on before
      // its tutorial step is called.
      ui::SetActive(extraGoldBtn, true);
      CallStep(16);
      break;
    case 18: CallStep(18); break;
    default: break;
  }
}

void HomeView::HideView() {
  BaseView::HideView();
  // A pop-up left open would come back with home after a battle or another tab.
  ui::SetActive(questsPopUp, false);
  for (WorldTileController* tile : worldTilesControllerList)
    if (tile) tile->hideMe();
  gameObject()->SetActive(false);
}

void HomeView::GoBattle() {
  FirebaseController::LogEvent("BATTLE_STARTED");
  // Hiding home does not change the carousel's page, so SelectedWorld below still gives the world
  // the player picked.
  HideView();
  UIManager* ui = Ui();
  if (ui && ui->homeTab) ui->homeTab->HideView();
  if (BaseView* game = ui ? UIManager::View(ui->gameView) : nullptr) {
    game->InitView();
    game->ShowView();
  }
  if (GameManager* gm = GameManager::instance) {
    // The world has to be set before InitGame starts the game for it.
    gm->currentWorld = SelectedWorld();
    gm->InitGame();
  }
}

void HomeView::ClaimRW() {
  if (UIManager* ui = Ui(); ui && ui->homeTimerMultiplierPopUpInst) ui->homeTimerMultiplierPopUpInst->SetActive(true);
}

void HomeView::ClaimHomeTimerReward(bool isDoubled) {
  if (idleRewardBar) idleRewardBar->ClaimHomeTimerReward(isDoubled);
}

void HomeView::SaveTimer() {
  if (idleRewardBar) idleRewardBar->SaveTimer();
}

void HomeView::ShowTWUpView() {
  if (BaseView* view = Ui() ? UIManager::View(Ui()->twUpView) : nullptr) view->ShowView();
}

void HomeView::OpenQuests() { UIManager::ShowOrSayComingSoon(questsPopUp); }

void HomeView::OpenExtraGold() {
  if (UIManager* ui = Ui()) UIManager::ShowOrSayComingSoon(ui->battleBonusGoldPopUpInst);
}

void HomeView::ShowLockedWorldInfo() {
  // The zero-based index of this world equals the player's number for the world before it: at s =
  // 2 the screen shows world 3 and the hint names world 2.
  int s = SelectedWorld();
  Toast::Show(UiKit::Format(engine::Localization::Get("HOME_LOCKED_HINT"), std::to_string(s)));
}
