/*
 * Shows what the idle bar would pay at this moment and passes the player's claim on. The amounts
 * are asked of the bar on enabling and on each update, so no figure is kept here that could go
 * stale. The plain claim goes straight to the bar, while the doubled one only requests an
 * advertisement and pays nothing itself.
 */
#include "game/ui/rewards/TimeRewardHomeMenuPopUpController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/NumberFormat.h"
#include "game/services/AdsControl.h"
#include "game/services/AudioManager.h"
#include "game/ui/rewards/IdleRewardBar.h"

void TimeRewardHomeMenuPopUpController::OnEnable() { ShowAmounts(); }

// The bar goes on filling under the pop-up.
void TimeRewardHomeMenuPopUpController::Update() { ShowAmounts(); }

void TimeRewardHomeMenuPopUpController::ShowAmounts() {
  // Without a bar the texts keep what they last showed.
  if (!bar) return;
  const IdleReward::Amounts amounts = bar->CurrentAmounts();
  if (goldRewardTxt) goldRewardTxt->text = NumberFormat::Amount(amounts.gold);
  if (gemRewardTxt) gemRewardTxt->text = NumberFormat::Amount(amounts.gems);
  if (crystalRewardTxt) crystalRewardTxt->text = NumberFormat::Amount(amounts.crystals);
}

void TimeRewardHomeMenuPopUpController::claimRewardNormal() {
  if (bar) bar->ClaimHomeTimerReward(false);
}

void TimeRewardHomeMenuPopUpController::claimRewardDouble() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::HOME_TIMER_REWARD_DOUBLE);
}

void TimeRewardHomeMenuPopUpController::closePopUp() { gameObject()->SetActive(false); }
