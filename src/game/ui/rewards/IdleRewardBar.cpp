/*
 * Turns the time since the last claim into a fill, the amounts a claim pays and the time left.
 * Prepare must run first: until then the bar is not refreshed, paid out or saved. Refresh works
 * everything out from the clock, so time that passes while the bar does not run still counts. Only
 * the gold offer is cached, and currencyChanged marks it stale. A claim refreshes, pays, moves the
 * start to now and refreshes again.
 */
#include "game/ui/rewards/IdleRewardBar.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/NumberFormat.h"
#include "game/core/StoredValues.h"
#include "game/services/FirebaseController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/rewards/RewardClock.h"

namespace {
float GoldOffer() {
  GameManager* gm = GameManager::instance;
  return gm ? gm->CalculateGoldOffer(Common::HOME_TIMER_GOLD_ATTACK_COUNTER) : 0;
}
}  // namespace

void IdleRewardBar::Prepare() {
  lastTimeResourcesStarted = IdleReward::StoredStart().value_or(RewardClock::NowInWholeSeconds());
  prepared = true;
  // Starts as false so that Refresh sees a change, and sets the full texts, when the bar is
  // already full.
  isFull = false;
  offerStale = true;
  // Preparing again keeps a live link, so the handler is connected only once.
  if (GameManager* gm = GameManager::instance; gm && !offerLink.Connected())
    offerLink = gm->currencyChanged.Connect([this] { offerStale = true; });
  Refresh(engine::Clock::UtcNow());
}

float IdleRewardBar::Fill() const {
  return prepared ? IdleReward::FilledSeconds(lastTimeResourcesStarted, engine::Clock::UtcNow()) / Common::CLAIM_TIMER : 0;
}

void IdleRewardBar::Update() {
  if (prepared) Refresh(engine::Clock::UtcNow());
  if (claimHint && claimTxt) {
    const bool hint = !claimTxt->text.empty();
    if (claimHint->activeSelf() != hint) claimHint->SetActive(hint);
  }
}

// The amounts follow the fill every frame, up to and including the frame it becomes full, so a
// full bar pays the full amounts (not those of a moment before).
void IdleRewardBar::Refresh(engine::UtcTime now) {
  const double elapsed = RewardClock::SecondsSince(lastTimeResourcesStarted, now);
  currentClaimTimer = IdleReward::FilledSeconds(lastTimeResourcesStarted, now);
  const bool full = currentClaimTimer >= Common::CLAIM_TIMER;
  if (offerStale) {
    goldOffer = GoldOffer();
    offerStale = false;
  }
  const IdleReward::Amounts amounts = IdleReward::AmountsFor(currentClaimTimer, goldOffer);
  currentGoldClaim = amounts.gold;
  currentGemsClaim = amounts.gems;
  currentCrystalsClaim = amounts.crystals;
  ShowAmounts();
  if (timerSlider) timerSlider->SetValue(Fill());
  // ShowFull runs only on a change, so the full texts are not looked up on every frame.
  if (full != isFull) ShowFull(full);
  if (!full) {
    // A clock set back before the start shows the whole time still to go, never more.
    const double left = Common::CLAIM_TIMER - std::max(0.0, elapsed);
    ui::SetText(rwTimerTxt, Common::ConvertTimerHour(static_cast<float>(left)));
  }
}

void IdleRewardBar::ShowAmounts() {
  ui::SetText(goldTxt, NumberFormat::Amount(currentGoldClaim));
  ui::SetText(gemsTxt, NumberFormat::Amount(currentGemsClaim));
  ui::SetText(crystalsTxt, NumberFormat::Amount(currentCrystalsClaim));
}

void IdleRewardBar::ShowFull(bool full) {
  isFull = full;
  if (full) {
    ui::SetText(rwTimerTxt, engine::Localization::Get("FULL"));
    ui::SetText(claimTxt, engine::Localization::Get("IDLE_BAR_FULL"));
  } else {
    ui::SetText(claimTxt, "");
  }
}

// Refresh would not renew the texts of a bar that stays full, so ShowFull is called here directly.
void IdleRewardBar::SetLangText() {
  ui::SetText(claimTxt, "");
  if (isFull) ShowFull(true);
}

// Doubling comes after the amounts are truncated: a fill worth 2.5 gems pays 2, or 4 when doubled.
void IdleRewardBar::ClaimHomeTimerReward(bool isDoubled) {
  FirebaseController::LogEvent(isDoubled ? "HOME_TIMER_REWARD_DOUBLE_CLICKED" : "HOME_TIMER_REWARD_NORMAL_CLICKED");
  GameManager* gm = GameManager::instance;
  if (!gm || !prepared) return;
  // What the bar shows now is what is paid: the figures of this very frame.
  offerStale = true;
  Refresh(engine::Clock::UtcNow());
  const int k = isDoubled ? 2 : 1;
  const IdleReward::Amounts paid = CurrentAmounts();
  {
    // The payment and the new start belong in one transaction: amounts stored without the restart
    // would let the same fill be claimed again.
    engine::Prefs::Transaction transaction;
    gm->MoreGold(static_cast<float>(paid.gold * k));
    gm->MoreGems(paid.gems * k);
    gm->MoreCrystals(paid.crystals * k);
    lastTimeResourcesStarted = RewardClock::NowInWholeSeconds();
    SaveTimer();
    transaction.Commit();
  }
  Refresh(engine::Clock::UtcNow());
  // Refresh reports only a change, so this also clears claimTxt when the claimed bar was not full.
  ShowFull(false);
  if (claimPopUp) claimPopUp->SetActive(false);
}

// Before Prepare the start holds just its default value, which would overwrite the stored one.
void IdleRewardBar::SaveTimer() {
  if (prepared) StoredValues::SetDateTime(IdleReward::kStartKey, lastTimeResourcesStarted);
}
