/*
 * Offers extra gold for an advertisement and counts down the time while it lasts. The pop-up keeps
 * no copy of the period: Refresh asks ExtraGoldPeriod on each frame and shows one of two holders.
 * watchAdClicked only requests the advertisement, and ActivateBonusGold is what starts the period.
 * OnEnable pauses a running battle and closePopUp resumes it, so hiding the object by other means
 * leaves the battle paused.
 */
#include "game/ui/rewards/BattleBonusGoldPopUpController.h"

#include "engine/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/quests/DailyQuestsController.h"
#include "game/services/AdsControl.h"
#include "game/services/AudioManager.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/rewards/ExtraGoldPeriod.h"

// The first pop-up stays the instance. A second one destroys its own object, and the test in
// OnDestroy then leaves the pointer to the first in place.
void BattleBonusGoldPopUpController::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
}

void BattleBonusGoldPopUpController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BattleBonusGoldPopUpController::OnEnable() {
  if (watchAdInfoTxt) watchAdInfoTxt->text = engine::Localization::Get("EXTRA_GOLD_WATCH_INFO");
  if (boostedGoldInfoTxt) boostedGoldInfoTxt->text = engine::Localization::Get("EXTRA_GOLD_BOOSTED_INFO");
  GameManager* gm = GameManager::instance;
  if (gm && gm->currentState == GAME_STATE::PLAYING) gm->PauseGame();
  if (TutorialController::tutorialStepReached == 17 && TutorialController::instance)
    TutorialController::instance->CallTutorialStep(17, 0);
  Refresh();
}

void BattleBonusGoldPopUpController::Update() { Refresh(); }

// Without a game manager the time counts as 0, so the advertisement button is shown.
void BattleBonusGoldPopUpController::Refresh() {
  GameManager* gm = GameManager::instance;
  const int left = gm ? ExtraGoldPeriod::SecondsLeft(*gm) : 0;
  ui::SetActive(watchAdBtnHolder, left <= 0);
  ui::SetActive(boostedHolder, left > 0);
  if (left > 0 && boostedGoldTimerTxt) boostedGoldTimerTxt->text = Common::ConvertTimerHour(static_cast<float>(left));
}

void BattleBonusGoldPopUpController::watchAdClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  FirebaseController::LogEvent("GET_BONUS_GOLD_AD_CLICKED");
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::BONUS_GOLD);
}

void BattleBonusGoldPopUpController::ActivateBonusGold() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Quest progress and the period's start are committed together, as one change to the store.
  engine::Prefs::Transaction transaction;
  if (DailyQuestsController::instance) DailyQuestsController::instance->UpdateDailyQuestProgress("ACTIVATE_EXTRA_GOLD", 1);
  ExtraGoldPeriod::Start(*gm);
  transaction.Commit();
  Refresh();
}

void BattleBonusGoldPopUpController::closePopUp() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  GameManager* gm = GameManager::instance;
  // At home the state is not PAUSING, so closing there resumes nothing.
  if (gm && gm->currentState == GAME_STATE::PAUSING) gm->ResumeGame();
  gameObject()->SetActive(false);
}
