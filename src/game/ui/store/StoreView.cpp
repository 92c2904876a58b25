#include "game/ui/store/StoreView.h"

#include <cmath>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/DateTimeText.h"
#include "game/core/GameManager.h"
#include "game/services/AdsControl.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/AudioManager.h"
#include "game/services/FirebaseController.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battleend/RewardView.h"
#include "game/ui/framework/LocalizedLabel.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/store/FreeGemsTimer.h"

namespace {
UIManager* Ui() { return GameManager::instance ? GameManager::instance->uiManager : nullptr; }

engine::GameObject* HomeCurrencyBar() {
  const UIManager* ui = Ui();
  return ui && ui->gameView ? ui->gameView->mainMenuResourcesHolder : nullptr;
}

void SetInsets(engine::RectMask* mask, float bottom) {
  if (!mask) return;
  mask->left = mask->top = mask->right = 0;
  mask->bottom = bottom;
}
}  // namespace

void StoreView::Start() { InitView(); }

void StoreView::InitView() { LoadStart(); }

void StoreView::LoadStart() {
  const engine::UtcTime now = engine::Clock::UtcNow();
  lastTimeGemRewardStarted = FreeGemsTimer::ReadStart().value_or(now);
  if (FreeGemsTimer::SecondsLeft(lastTimeGemRewardStarted, now) > 0) ActiveTimer();
  else DisableTimer();
}

void StoreView::ActiveTimer() {
  ui::SetActive(freeGemsNotification, false);
  activeTimer = true;
  const double left = FreeGemsTimer::SecondsLeft(lastTimeGemRewardStarted, engine::Clock::UtcNow());
  timer = static_cast<float>(Common::REWARD_TIMER - left);
  if (retriveTimerTxt) ui::SetActive(retriveTimerTxt->gameObject()->parent(), true);
  ShowRemaining(left);
  ui::SetActive(moreGemBtn, false);
}

void StoreView::DisableTimer() {
  ui::SetActive(freeGemsNotification, true);
  activeTimer = false;
  timer = 0;
  if (retriveTimerTxt) ui::SetActive(retriveTimerTxt->gameObject()->parent(), false);
  ui::SetActive(moreGemBtn, true);
}

void StoreView::ShowRemaining(double seconds) {
  // Whole seconds up: one second before the end still reads 00:00:01.
  if (retriveTimerTxt) retriveTimerTxt->text = Common::ConvertTimerHour(static_cast<float>(std::ceil(seconds)));
}

void StoreView::Update() {
  if (!activeTimer) return;
  const double left = FreeGemsTimer::SecondsLeft(lastTimeGemRewardStarted, engine::Clock::UtcNow());
  if (left <= 0) {
    timer = 0;
    DisableTimer();
    return;
  }
  timer = static_cast<float>(left);
  ShowRemaining(left);
  ui::SetActive(freeGemsNotification, false);
}

void StoreView::SetLangText() {
  ui::SetLocalizedText(freeGemsTxt, "STORE_FREE_GEM");
  ui::SetLocalizedText(gemsTxt, "GEM");
  ui::SetLocalizedText(getTxt, "CLAIM_TX");
  ui::SetLocalizedText(luckyChestTxt, "LUCKY_CHEST");
  LocalizedLabel::RefreshAll(gameObject());
}

void StoreView::GetFreeGems() {
  if (!IsShown() || activeTimer) return;
  AudioManager::Play(&AudioManager::btnClickSfx);
  FirebaseController::LogEvent(AnalyticsEvents::STORE_FREE_GEMS_CLICKED);
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::GEMS_REWARD);
}

void StoreView::GetFreeGemsCB() {
  const engine::UtcTime now = engine::Clock::UtcNow();
  // The stored start decides, not this view's copy: the reward may arrive while the store is shut.
  if (std::optional<engine::UtcTime> start = FreeGemsTimer::ReadStart();
      start && FreeGemsTimer::SecondsLeft(*start, now) > 0) {
    engine::Log::Warning("store: a free-gems reward arrived during the wait; nothing paid");
    return;
  }
  GameManager* gm = GameManager::instance;
  AudioManager::Play(&AudioManager::goldRWSfx);
  // The gems and the start of the next wait are one purchase: both are kept or neither.
  engine::Prefs::Transaction transaction;
  if (gm) gm->MoreGems(kFreeGems);
  ui::SetActive(moreGemBtn, false);
  lastTimeGemRewardStarted = FreeGemsTimer::StoreStart(now);
  SaveTimer();
  transaction.Commit();
  ActiveTimer();
}

void StoreView::SaveTimer() {
  if (lastTimeGemRewardStarted == DateTimeText::MinValue() || lastTimeGemRewardStarted == engine::UtcTime{}) return;
  FreeGemsTimer::StoreStart(lastTimeGemRewardStarted);
  const double elapsed = Common::REWARD_TIMER - FreeGemsTimer::SecondsLeft(lastTimeGemRewardStarted, engine::Clock::UtcNow());
  timer = remainTimer = static_cast<float>(elapsed);
}

void StoreView::OpenChest() {
  if (!IsShown()) return;
  GameManager* gm = GameManager::instance;
  UIManager* ui = Ui();
  BaseView* reward = ui ? UIManager::View(ui->rewardView) : nullptr;
  // A second quick tap finds the chest already open.
  if (!gm || !reward || reward->IsShown()) return;
  if (gm->currentGem < kLuckyChestPrice) {
    Toast::Show(engine::Localization::Get("NOT_ENOUGH_GEMS"));
    return;
  }
  AudioManager::Play(&AudioManager::btnClickSfx);
  {
    // The gems and the chest the player now owns are stored together, so a kill before the claim
    // brings the chest back on the next start instead of losing the gems.
    engine::Prefs::Transaction transaction;
    gm->SubGem(kLuckyChestPrice);
    RewardView::SetOwed(true);
    transaction.Commit();
  }
  reward->ShowView();
  // Over a battle the store stays under the pop-up and keeps holding the battle; at home the
  // pop-up's claim goes on to the home tab.
  if (!pausedBattle) HideView();
}

void StoreView::ShowView() {
  gameObject()->SetActive(true);
  BaseView::ShowView();
  SetLangText();
  isShow = true;
  LoadStart();

  GameManager* gm = GameManager::instance;
  const GAME_STATE state = gm ? gm->currentState : GAME_STATE::HOME_MENU;
  if (state == GAME_STATE::PLAYING || state == GAME_STATE::PAUSING) {
    ui::SetActive(closeBtn, true);
    SetInsets(scrollContentRectMask, 0);
    ui::SetActive(settingsButton, false);
    ui::SetActive(HomeCurrencyBar(), true);
    // Only a running battle is held: holding a pause would leave the battle paused on closing.
    if (state == GAME_STATE::PLAYING && !pausedBattle) {
      gm->PauseGame();
      pausedBattle = true;
    }
  } else {
    ui::SetActive(closeBtn, false);
    SetInsets(scrollContentRectMask, homeBottomRoom);
    ui::SetActive(settingsButton, true);
  }
}

void StoreView::HideView() {
  BaseView::HideView();
  gameObject()->SetActive(false);
  if (pausedBattle) {
    pausedBattle = false;
    GameManager* gm = GameManager::instance;
    if (gm && gm->currentState == GAME_STATE::PAUSING) {
      ui::SetActive(HomeCurrencyBar(), false);
      gm->ResumeGame();
    }
  }
  ui::SetActive(settingsButton, true);
}

void StoreView::closeClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  HideView();
}
