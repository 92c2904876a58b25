/*
 * Pays a set amount of gold and gems once per showing, single or doubled. ShowView clears the
 * claimed flag; Claim and ClaimX2CB both test it before they reach Pay, which sets it again.
 * ClaimX2 pays nothing itself: it asks for the ad, and the doubled payment comes through
 * ClaimX2CB.
 */
#include "game/ui/battleend/RewardView.h"

#include "engine/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"
#include "game/services/AdsControl.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/home/BottomHomeTab.h"

void RewardView::InitView() {
  ui::SetText(coinValueTxt, NumberFormat::Amount(bonusCoinTotal));
  ui::SetText(gemValueTxt, NumberFormat::Amount(bonusGemTotal));
}

void RewardView::SetLangText() {
  ui::SetText(rw1Txt, engine::Localization::Get("ACHIEVE_REWARD_TX"));
  ui::SetText(rw2Txt, engine::Localization::Get("DAILY_GIFT_REWARD_TX"));
  ui::SetText(claimTxt, engine::Localization::Get("ACHIEVE_CLAIM"));
  ui::SetText(claimX2Txt, engine::Localization::Get("DAILY_GIFT_CLAIM_VIDEO"));
}

void RewardView::InitValue(int coins, int gems) {
  bonusCoinTotal = coins;
  bonusGemTotal = gems;
  InitView();
}

void RewardView::ShowView() {
  claimed = false;
  BaseView::ShowView();
  AudioManager::Play(&AudioManager::rwPopupSfx);
  InitView();
}

void RewardView::Claim() {
  if (claimed || !IsShown()) return;
  Pay(1);
}

bool RewardView::Owed() { return engine::Prefs::GetInt(kOwedKey, 0) == 1; }

void RewardView::SetOwed(bool owed) {
  // Deleting the key means the same as storing 0, since Owed reads a missing key as 0.
  if (owed) engine::Prefs::SetInt(kOwedKey, 1);
  else engine::Prefs::DeleteKey(kOwedKey);
}

void RewardView::ClaimX2() {
  if (claimed || !IsShown()) return;
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::X2GOLD_CHEST);
}

void RewardView::ClaimX2CB() {
  // Tested again because the reward may have been claimed or the pop-up hidden since ClaimX2 asked
  // for the ad.
  if (claimed || !IsShown()) return;
  Pay(2);
}

void RewardView::Pay(int multiplier) {
  // Set before the payment, so a further claim returns early until the next ShowView.
  claimed = true;
  AudioManager::Play(&AudioManager::goldRWSfx);
  GameManager* gm = GameManager::instance;
  if (gm) {
    // Gold, gems and the cleared owed flag are committed together. With the default 400 and 5, a
    // multiplier of 2 pays 800 gold and 10 gems.
    engine::Prefs::Transaction transaction;
    gm->MoreGold(static_cast<float>(bonusCoinTotal * multiplier));
    gm->MoreGems(bonusGemTotal * multiplier);
    SetOwed(false);
    transaction.Commit();
  }
  HideView();
  // Over a battle (the store's chest) the battle screen stays; at home the home tab comes back.
  if (gm && gm->currentState == GAME_STATE::HOME_MENU && gm->uiManager && gm->uiManager->homeTab)
    gm->uiManager->homeTab->ChooseHome();
}
