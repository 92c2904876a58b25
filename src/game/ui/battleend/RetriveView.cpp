/*
 * Runs the timed choice between reviving and giving up. Update advances the countdown and ends in
 * Exit, which hands over to the result screen; the ad callback and the gem button both end in
 * Revive, which resumes the battle. Whether the object is active is the shared state: the public
 * actions check IsOpen first, so whichever outcome hides the screen first shuts out the others. In
 * the tutorial's revive step the countdown stands still.
 */
#include "game/ui/battleend/RetriveView.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/NumberFormat.h"
#include "game/services/AdsControl.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/AudioManager.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battleend/ResultView.h"
#include "game/ui/framework/LocalizedLabel.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"

namespace {
constexpr int kTutorialReviveStep = 3;

bool TutorialRevives() { return TutorialController::tutorialStepReached == kTutorialReviveStep; }
}  // namespace

bool RetriveView::IsOpen() const { return gameObject()->activeInHierarchy(); }

// Reactivating the object is what restarts the countdown; ShowView does not reset it itself.
void RetriveView::OnEnable() { timeSinceEnabled = 0; }

void RetriveView::InitView() {
  SetLangText();
  RefreshTexts();
}

void RetriveView::SetLangText() {
  LocalizedLabel::RefreshAll(gameObject());
  ui::SetText(deadTxt, engine::Localization::Get("DEAD_RESULT"));
  ui::SetText(notifyTxt, engine::Localization::Get("REVIVAL_GUIDE"));
  ui::SetText(continueTxt, engine::Localization::Get("REVIVAL_REFRESH_CONTINUE"));
  ui::SetText(continueBtnTxt, engine::Localization::Get("REVIVAL_REFRESH_CONTINUE"));
}

void RetriveView::RefreshTexts() {
  const GameManager* gm = GameManager::instance;
  if (gemPriceTxt) {
    gemPriceTxt->text = NumberFormat::Amount(kGemPrice);
    // Without a GameManager the price shows as unaffordable.
    gemPriceTxt->color = gm && gm->currentGem >= kGemPrice ? UiKit::kText : engine::Color::Hex(0xFF8A80);
  }
  if (remainRetriveTxt) {
    std::string text = UiKit::Format(engine::Localization::Get("REVIVAL_STATUS_MAX"), std::to_string(gm ? gm->remainRetrive : 0));
    // Puts the fixed maximum of 5 in place of each {1} left in the text. The search resumes at the
    // replaced spot, and "5" cannot match again, so the loop ends.
    for (size_t at = text.find("{1}"); at != std::string::npos; at = text.find("{1}", at)) text.replace(at, 3, "5");
    remainRetriveTxt->text = text;
  }
  // Update refreshes before it checks for the timeout, so the last frame can be past 11 seconds;
  // the clamp keeps the label and ring from going negative.
  const float left = std::max(0.0f, kSecondsToDecide - timeSinceEnabled);
  // The cast drops the fraction: 10.9 seconds left reads "10", and "0" stays up through the final
  // second.
  ui::SetText(timerTxt, std::to_string(static_cast<int>(left)));
  if (timerRing) timerRing->fillAmount = left / kSecondsToDecide;
}

void RetriveView::ShowView() {
  // A repeated request must not start the tutorial step a second time.
  if (IsOpen()) return;
  gameObject()->SetActive(true);
  BaseView::ShowView();
  RefreshTexts();
  if (TutorialRevives()) {
    // The tutorial revives for free here: no ad marker, no countdown.
    ui::SetActive(watchAdIcon, false);
    if (TutorialController::instance) TutorialController::instance->CallTutorialStep(kTutorialReviveStep, 0);
  } else {
    ui::SetActive(watchAdIcon, true);
  }
}

void RetriveView::HideView() { gameObject()->SetActive(false); }

void RetriveView::Update() {
  if (TutorialRevives()) return;
  // Time spent watching the revive ad does not count against the player.
  if (!AdsControl::IsShowingAd()) timeSinceEnabled += engine::Time::deltaTime;
  RefreshTexts();
  if (timeSinceEnabled > kSecondsToDecide) Exit();
}

void RetriveView::Exit() {
  // The close button and the timeout both come here; whichever is second finds the screen hidden
  // and does nothing.
  if (!IsOpen()) return;
  FirebaseController::LogEvent(AnalyticsEvents::REVIVE_CLOSE_CLICKED);
  if (resultView) resultView->ShowView();
  HideView();
}

void RetriveView::RetriveByRewardVideo() {
  if (!IsOpen()) return;
  AudioManager::Play(&AudioManager::btnClickSfx);
  FirebaseController::LogEvent(AnalyticsEvents::REVIVE_BY_AD_CLICKED);
  // This only asks for the ad. The screen stays open, and the revive waits for
  // RetriveByRewardVideoCB.
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::RETRIVE);
}

// Only a screen still waiting for the player revives: a reward arriving after it closed (or a
// second one) must not bring a finished battle back.
void RetriveView::RetriveByRewardVideoCB() {
  if (!IsOpen()) return;
  Revive();
}

void RetriveView::RetriveByGems() {
  if (!IsOpen()) return;
  AudioManager::Play(&AudioManager::btnClickSfx);
  FirebaseController::LogEvent(AnalyticsEvents::REVIVE_BY_GEMS_CLICKED);
  GameManager* gm = GameManager::instance;
  // With 4 gems the tap is logged but nothing is spent, and the screen stays open for the other
  // choices.
  if (!gm || gm->currentGem < kGemPrice) return;
  // The revive used and its gems are stored together.
  engine::Prefs::Transaction transaction;
  Revive();
  gm->SubGem(kGemPrice);
  transaction.Commit();
}

void RetriveView::Revive() {
  // Hiding comes first, so a late ad reward or another tap fails its IsOpen check. Revive makes no
  // such check itself; its callers must.
  HideView();
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (gm->uiManager && gm->uiManager->gameView) gm->uiManager->gameView->GetRetrive();
  gm->Retrive();
}
