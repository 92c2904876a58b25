#include "game/ui/battleend/RewardBossPopUpController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"
#include "game/services/AdsControl.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/framework/NullSafe.h"

bool RewardBossPopUpController::IsShown() const { return gameObject()->activeInHierarchy(); }

void RewardBossPopUpController::showPopUp() {
  gameObject()->SetActive(true);
  // Under an inactive parent its countdown could never run, and the next wave would wait forever.
  if (!gameObject()->activeInHierarchy()) {
    hidePopUp();
    return;
  }
  if (m_Animator) m_Animator->SetBool("Hide", false);
  ui::SetActive(closeButton, false);
  GameManager* gm = GameManager::instance;
  if (gm) gm->bossPopUpRewardIsShown = true;
  RefreshReward();
  RefreshTimer();
  StopRoutine(countdown);
  countdown = StartRoutine(Countdown());
}

// The boss's own kill reward lands a moment after the pop-up opens, and the wave's last enemies
// may still fall: the offer follows the tallies, so it always reads what the ad pays when it ends.
void RewardBossPopUpController::Update() { RefreshReward(); }

void RewardBossPopUpController::RefreshReward() {
  const GameManager* gm = GameManager::instance;
  if (!gm) return;
  // What MoreBossReward pays: five times the last wave's gold and (whole) coins.
  if (goldRewardTxt) goldRewardTxt->text = "+" + NumberFormat::Amount(5 * gm->lastWave_Gold_Won);
  if (coinRewardTxt)
    coinRewardTxt->text = "+" + NumberFormat::Amount(5 * std::trunc(gm->lastWave_Coins_Won));
}

void RewardBossPopUpController::RefreshTimer() {
  if (timerTxt) timerTxt->text = std::to_string(std::max(0, secondsBeforeClose - secondsPassed)) + "s";
}

// One step a real second, whatever the battle speed.
engine::Routine RewardBossPopUpController::Countdown() {
  if (secondsPassed >= secondsBeforeClose) {
    countdown = {};
    hidePopUp();
    co_return;
  }
  while (true) {
    if (AdsControl::IsShowingAd()) co_await engine::WaitWhile([] { return AdsControl::IsShowingAd(); });
    co_await engine::WaitForSecondsRealtime(1);
    if (AdsControl::IsShowingAd()) continue;  // the ad came up during this second: it does not count
    secondsPassed += 1;
    RefreshTimer();
    if (secondsPassed >= secondsBeforeCloseButton) ui::SetActive(closeButton, true);
    if (secondsPassed >= secondsBeforeClose) {
      countdown = {};
      hidePopUp();
      co_return;
    }
  }
}

void RewardBossPopUpController::watchAd() {
  if (!IsShown()) return;
  if (gameView) gameView->GetBossReward();
}

void RewardBossPopUpController::hidePopUp() {
  if (m_Animator) m_Animator->SetBool("Hide", true);
  secondsPassed = 0;
  StopRoutine(countdown);
  if (GameManager::instance) GameManager::instance->bossPopUpRewardIsShown = false;
  gameObject()->SetActive(false);
}
