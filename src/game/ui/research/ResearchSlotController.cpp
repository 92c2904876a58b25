/*
 * Shows one research slot and runs the countdown on it. createMe picks the locked or unlocked
 * face, and startTimer fills in the item and starts the Countdown routine, which calls
 * ShowTimeLeft at once and then every second until the time is up. The time left is worked out
 * from the lab's recorded start on each tick, so the slot stores no remaining time. The buttons
 * pass their requests to the research view, and ReduceTime restarts the countdown after a
 * reduction.
 */
#include "game/ui/research/ResearchSlotController.h"

#include <algorithm>
#include <chrono>

#include "engine/Clock.h"
#include "engine/Localization.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalVars.h"
#include "game/research/ResearchLabData.h"
#include "game/services/AdsControl.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/AudioManager.h"
#include "game/services/FirebaseController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/research/ResearchViewController.h"

namespace {
constexpr const char* kZeroTimer = "00:00:00";

}  // namespace

void ResearchSlotController::createMe(bool isLocked, int _slotNum) {
  slotNum = _slotNum;
  const std::string caption = "Slot " + std::to_string(slotNum);
  ui::SetText(slotNameTxt_Unlocked, caption);
  ui::SetText(slotNameTxt_Locked, caption);
  ui::SetActive(lockedSlot, isLocked);
  ui::SetActive(unlockedSlot, !isLocked);
  // The price is written only on a locked slot, the one face that offers a purchase.
  if (isLocked && ResearchLabData::instance)
    ui::SetText(buySlotGemsTxt, Quorvik::GlobalVars::floatToString(static_cast<float>(ResearchLabData::instance->getSlotUnlockCost())));
}

void ResearchSlotController::startTimer(const std::string& _timerForItemName) {
  timerForItemName = _timerForItemName;
  const ResearchLabData* lab = ResearchLabData::instance;
  const ResearchLabItemModel* item = lab ? lab->getResearchItemByName(timerForItemName) : nullptr;
  ui::SetText(researchItemNameTxt, engine::Localization::Get("LAB_" + timerForItemName));
  // For a name the lab does not know, the value texts are left alone while the title and countdown
  // still follow the name.
  if (item) {
    ui::SetText(researchCurrentLevelTxt, ResearchLabData::getResearchValueAsText(item->currentValue, timerForItemName));
    ui::SetText(researchNextLevelTxt, item->IsComplete() ? std::string()
                                                     : ResearchLabData::getResearchValueAsText(item->nextValue, timerForItemName));
  }
  if (researchIcon) {
    const std::string sprite = "Sprites/ResearchIcons/" + timerForItemName;
    if (UiKit::HasSprite(sprite)) researchIcon->sprite = sprite;
  }
  ui::SetActive(watchAdButton, AdsControl::instance != nullptr);
  // A countdown from an earlier call must end first, or two routines would write to the same
  // texts. On an inactive slot none is started.
  StopRoutine(countdown);
  if (gameObject()->activeInHierarchy()) countdown = StartRoutine(Countdown());
}

void ResearchSlotController::stopTimer() {
  StopRoutine(countdown);
  ui::SetText(timerTxt, kZeroTimer);
  SetResearching(false);
  if (timerFillImage) timerFillImage->fillAmount = 0;
}

// With a total of 60 minutes and a start 15 minutes ago, elapsed is 15, the fill 0.25, the time
// left 45 and the caption shows minus 22.5 minutes. Without a recorded start, elapsed stays at the
// total, so the slot shows a finished countdown.
bool ResearchSlotController::ShowTimeLeft(float total) {
  const ResearchLabData* lab = ResearchLabData::instance;
  std::optional<engine::UtcTime> start = lab ? lab->GetResearchStart(timerForItemName) : std::nullopt;
  double elapsed = total;
  if (start) {
    // A clock set back before the start counts as no time passed: never a negative countdown.
    const double minutes = std::chrono::duration<double, std::ratio<60>>(engine::Clock::UtcNow() - *start).count();
    // The upper bound stops an overdue research at exactly 0 left. A negative total is raised to 0
    // so that the bounds stay in order.
    elapsed = std::clamp(minutes, 0.0, static_cast<double>(std::max(total, 0.0f)));
  }
  const auto left = static_cast<float>(total - elapsed);
  // A total of 0 would divide by zero, so it counts as a full bar.
  if (timerFillImage) timerFillImage->fillAmount = total > 0 ? static_cast<float>(elapsed / total) : 1.0f;
  ui::SetText(watchAdToReduceTimerTxt, AdCaption(left));
  if (left <= 0) {
    if (timerFillImage) timerFillImage->fillAmount = 1;
    ui::SetText(timerTxt, kZeroTimer);
    SetResearching(false);
    return false;
  }
  ui::SetText(timerTxt, Quorvik::GlobalVars::minutesToTimer(left));
  return true;
}

engine::Routine ResearchSlotController::Countdown() {
  // The total is read once for each countdown, while the start is read again on every tick.
  const float total = ResearchLabData::instance ? ResearchLabData::instance->getTimeForResearch(timerForItemName) : 0;
  SetResearching(true);
  // The countdown is written at once too, so an opened screen never shows a stale time.
  if (!ShowTimeLeft(total)) co_return;
  while (true) {
    // The wait only paces the redraw; a late tick adds no error, because the time comes from the
    // clock.
    co_await engine::WaitForSeconds(1);
    if (!ShowTimeLeft(total)) co_return;
  }
}

void ResearchSlotController::SetResearching(bool on) {
  if (slotAnimation) slotAnimation->SetBool("Researching", on);
}

std::string ResearchSlotController::AdCaption(float minutesLeft) {
  if (minutesLeft <= 10) return "FINISH NOW";
  // Half of the time left, but at least 10 minutes: 60 left shows 30, and 15 left shows 10 rather
  // than 7.5.
  return "-" + Quorvik::GlobalVars::minutesToTimer(std::max(minutesLeft * 0.5f, 10.0f));
}

void ResearchSlotController::WatchAdToReduceTimer() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  FirebaseController::LogEvent(AnalyticsEvents::RESEARCH_REDUCE_TIME_AD_CLICKED);
  if (researchView) researchView->AdCalledForResearch(slotNum);
}

void ResearchSlotController::ReduceTime() {
  StopRoutine(countdown);
  ResearchLabData* lab = ResearchLabData::instance;
  // The name test comes before the call, so a slot that never had a research does not ask the lab
  // for a reduction.
  const bool reduced = lab && !timerForItemName.empty() && lab->ReduceResearchTime(timerForItemName);
  // Also without a reduction (the time ran out meanwhile) the slot shows where its research is.
  if ((reduced || (lab && lab->IsResearching(timerForItemName))) && gameObject()->activeInHierarchy())
    countdown = StartRoutine(Countdown());
}

void ResearchSlotController::BuySlot() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (researchView) researchView->BuySlot();
}
