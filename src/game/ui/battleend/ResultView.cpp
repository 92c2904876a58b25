#include "game/ui/battleend/ResultView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "engine/Clock.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyGenerator.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"
#include "game/core/Numbers.h"
#include "game/core/ResearchValues.h"
#include "game/core/StoredValues.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/services/AdsControl.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/AudioManager.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/battleend/FinishGameMultiplierWheelObjectController.h"
#include "game/ui/framework/LocalizedLabel.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/rewards/ExtraGoldPeriod.h"

using Quorvik::GlobalVars;

namespace {
constexpr int kTutorialWheelStep = 4;

std::string Localized(const char* key, int value) {
  return UiKit::Format(engine::Localization::Get(key), std::to_string(value));
}

}  // namespace

bool ResultView::IsOpen() const { return gameObject()->activeInHierarchy(); }

bool ResultView::IsArrowSwinging() const { return wheelArrowAnimator && wheelArrowAnimator->enabled(); }

float ResultView::SwingAngle(float normalizedTime) {
  // A pendulum: slow at the ends, fastest over the middle, so the middle zone is the hardest to hit.
  return -kSwingDegrees * std::cos(normalizedTime * 2 * std::numbers::pi_v<float>);
}

void ResultView::ShowView() {
  // Filled once per battle: a second request must not count the battle twice.
  if (IsOpen()) return;
  claimed = false;
  multiplyPending = false;
  gameObject()->SetActive(true);
  BaseView::ShowView();
  InitView();
  if (TutorialController::tutorialStepReached == kTutorialWheelStep) {
    ui::SetActive(watchAdIcon, false);
    if (TutorialController::instance) TutorialController::instance->CallTutorialStep(kTutorialWheelStep, 0);
  } else {
    ui::SetActive(watchAdIcon, true);
  }
}

void ResultView::HideView() {
  StopRoutine(hitRoutine);
  gameObject()->SetActive(false);
}

void ResultView::InitView() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;

  // 1. The arrow swings again, from its left end, and its first position counts as a contact.
  if (wheelArrowAnimator) {
    wheelArrowAnimator->SetEnabled(true);
    wheelArrowAnimator->Play("Swing");
  }
  for (FinishGameMultiplierWheelObjectController* zone : wheelZones)
    if (zone) zone->ResetContact();
  ui::SetActive(particleEffectObj, false);
  arrowAngle = SwingAngle(0);
  PlaceArrow();

  // 2. Progress through the world.
  const int w = gm->currentWorld;
  EnemyGenerator* generator = EnemyGenerator::instance;
  const int v = generator ? generator->currentWave : 0;
  const int n = generator ? generator->WaveCount() : 0;
  ui::SetText(waveProgressTxt, std::to_string(v) + "/" + std::to_string(n));
  if (waveProgressSlider) waveProgressSlider->SetValue(n > 0 ? std::clamp(static_cast<float>(v) / static_cast<float>(n), 0.0f, 1.0f) : 0);
  const EnemyInWorld* level = generator ? generator->CurrentLevel() : nullptr;
  ui::SetText(worldIDxt, std::to_string(level ? level->worldID : w + 1));
  ui::SetText(globalGoldMultiplierTxt, "x" + GlobalVars::floatToString(1, "f1"));

  // 3. The battle's end for the dashboards.
  FirebaseController::LogEvent(AnalyticsEvents::GAME_ENDED, AnalyticsEvents::WORLD_LEVEL_REACHED,
                               std::to_string(w) + "_" + std::to_string(v));

  // 4. Best wave of this world.
  int best = v;
  if (w >= 0 && w < static_cast<int>(gm->bestWaveList.size())) {
    int& stored = gm->bestWaveList[static_cast<size_t>(w)];
    if (v >= stored) {
      stored = v;
      StoredValues::SetIntArray("BestWaveList", gm->bestWaveList);
    }
    best = stored;
  }
  shownWorld = w;
  shownWave = v;
  shownBest = best;

  // 5. Texts.
  SetLangText();

  // 6. Research bonus on the battle's gold.
  // The research value is used in single precision, like every balance value next to a float.
  gm->goldInGame += static_cast<float>(Numbers::RoundHalfEven(gm->goldInGame * ResearchValues::Get("GOLD_BONUS", 0)));

  // 7. The extra-gold period pays its share at once. A stored start later than now (a clock set
  // back) counts as just started.
  double extra = 0;
  if (ExtraGoldPeriod::SecondsLeft(*gm) > 0) {
    // In single precision, as both values are held: 125 x 0.1 is then exactly 12.5 (and pays 12).
    const float share = gm->goldInGame * gm->goldBonus_fromAD;
    extra = Numbers::RoundHalfEven(share);
    if (extra > 0) gm->MoreGold(static_cast<float>(extra));
  }
  ui::SetText(bonusGoldFromAdTxt, "+" + NumberFormat::Amount(extra));

  // 8. What the battle earned.
  ui::SetText(goldValueTxt, NumberFormat::Amount(gm->goldInGame));
  ui::SetText(gemValueTxt, NumberFormat::Amount(gm->gemsInGame));
  ui::SetText(crystalValueTxt, NumberFormat::Amount(gm->crystalsInGame));

  // 9. Progress reports.
  if (DailyQuestsController* quests = DailyQuestsController::instance) {
    quests->UpdateDailyQuestProgress("KILL_MONSTERS", gm->currentKilledEnemy);
    quests->UpdateDailyQuestProgress("KILL_BOSSES", gm->currentKilledBoss);
    quests->UpdateDailyQuestProgress("FINISH_BATTLE", 1);
  }
  AchievementsController* achievements = AchievementsController::instance;
  if (achievements) {
    achievements->UpdateAchievementProgress("KILL_MONSTERS", gm->currentKilledEnemy);
    achievements->UpdateAchievementProgress("KILL_BOSSES", gm->currentKilledBoss);
    achievements->UpdateAchievementProgress("COMPLETE_WAVE", v);
  }

  // 10. A won world opens the next one.
  if (gm->currentState == GAME_STATE::WIN && w + 1 < gm->WorldCount()) {
    gm->currentWorld = w + 1;
    engine::Prefs::SetInt("World", gm->currentWorld);
  }
  // 11. The worlds open so far.
  if (achievements) achievements->UpdateAchievementProgress("UNLOCK_WORLD", gm->currentWorld + 1);

  // 12. Every second finished battle brings an interstitial, a moment after the screen.
  StartRoutine(RequestInterstitial());
}

// The world shown is the one played, also after a win moved the current world on.
void ResultView::SetLangText() {
  LocalizedLabel::RefreshAll(gameObject());
  ui::SetText(info_currentWorldTxt, Localized("GAME_OVER_WORLD", shownWorld + 1));
  ui::SetText(info_currentWaveTxt, Localized("GAME_OVER_WAVE", shownWave));
  ui::SetText(info_bestWaveTxt, Localized("GAME_OVER_BEST_WAVE", shownBest));
  ui::SetText(bestWaveTxt, Localized("GAME_OVER_BEST_WAVE", shownBest));
  ui::SetText(finishTxt, engine::Localization::Get("LAB_FINISH"));
  ui::SetText(receivex2RewardTxt, engine::Localization::Get("GO_CLAIM_REWARD"));
  ui::SetText(claimTxt, engine::Localization::Get("ACHIEVE_CLAIM"));
}

engine::Routine ResultView::RequestInterstitial() {
  co_await engine::WaitForSeconds(1);
  if (AdsControl::instance) AdsControl::instance->ShowInterstital();
}

// --- The wheel ------------------------------------------------------------------------------

void ResultView::Update() {
  // A stopped arrow stays where it was last drawn.
  if (IsArrowSwinging()) {
    // The swing keeps to real time whatever the battle speed was when the battle ended.
    wheelArrowAnimator->speed = 1 / std::max(engine::Time::timeScale, 0.01f);
    arrowAngle = SwingAngle(wheelArrowAnimator->normalizedTime());
  }
  PlaceArrow();
  for (FinishGameMultiplierWheelObjectController* zone : wheelZones) {
    if (!zone) continue;
    const bool was = zone->isTouching();
    zone->UpdateArrowContact(arrowAngle);
    if (zone->isTouching() && !was) zoneCollidedObj = zone->gameObject();
  }
}

// The arrow is a row of discs from the hub out, each smaller than the last, drawn over a row of
// dark discs a little larger, so it reads as one outlined, tapered needle at any angle.
void ResultView::PlaceArrow() {
  const float a = arrowAngle * std::numbers::pi_v<float> / 180;
  for (const std::vector<engine::Image*>* layer : {&arrowOutlineParts, &arrowParts}) {
    const size_t count = layer->size();
    for (size_t i = 0; i < count; ++i) {
      engine::Image* part = (*layer)[i];
      auto* rt = part ? engine::RectTransform::Of(part->gameObject()) : nullptr;
      if (!rt) continue;
      const float along = count > 1 ? arrowLength * static_cast<float>(i) / static_cast<float>(count - 1) : 0;
      rt->anchoredPosition = {std::sin(a) * along, -std::cos(a) * along};
    }
  }
  if (particleEffectObj)
    if (auto* rt = engine::RectTransform::Of(particleEffectObj))
      rt->anchoredPosition = {std::sin(a) * arrowLength, -std::cos(a) * arrowLength};
}

void ResultView::StopArrow() {
  if (wheelArrowAnimator) wheelArrowAnimator->SetEnabled(false);
  ui::SetActive(particleEffectObj, false);
  StartRoutine(ShowStopEffect());
}

// Shown again at the end of the frame, so it plays afresh at the arrow's final place.
engine::Routine ResultView::ShowStopEffect() {
  co_await engine::EndOfFrame();
  if (!particleEffectObj) co_return;
  particleEffectObj->SetActive(true);
  engine::GameObject* fx = particleEffectObj;
  auto* image = fx->GetComponent<engine::Image>();
  scene().tweens().KillTarget(fx);
  scene()
      .tweens()
      .FromTo(0, 1, 0.6f,
              [fx, image](float p) {
                const float s = 0.5f + 1.3f * p;
                fx->transform()->localScale = {s, s, 1};
                if (image) image->color.a = 1 - p;
              })
      ->SetEase(engine::Ease::OutQuad)
      ->SetUpdate(true)
      ->SetTarget(fx)
      ->OnComplete([fx] { fx->SetActive(false); });
}

void ResultView::MultiplyWithAdClicked() {
  if (!IsOpen() || claimed || multiplyPending) return;
  AudioManager::Play(&AudioManager::btnClickSfx);
  multiplyPending = true;
  StopArrow();
  hitRoutine = StartRoutine(HitZoneAfterDelay());
}

// The zone the arrow stopped on lights up; the end of its highlight asks for the ad.
engine::Routine ResultView::HitZoneAfterDelay() {
  co_await engine::WaitForSeconds(collisionDetectionWheelZonesDelay);
  hitRoutine = {};
  engine::GameObject* zoneObject = FinishGameMultiplierWheelObjectController::lastZoneCollidedObj;
  auto* zone = zoneObject && scene().IsAlive(zoneObject)
                   ? zoneObject->GetComponent<FinishGameMultiplierWheelObjectController>()
                   : nullptr;
  if (zone && zone->multiplierAnimator && zone->gameObject()->activeInHierarchy())
    zone->multiplierAnimator->SetBool("MultiplierHit", true);
  else
    CallMultiplyAd();
}

void ResultView::CallMultiplyAd() {
  multiplyPending = false;
  if (!IsOpen() || claimed) return;
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::X2GOLD_GAME_OVER);
}

// --- Claims ---------------------------------------------------------------------------------

void ResultView::Claim() {
  if (!IsOpen() || claimed) return;
  claimed = true;
  AudioManager::Play(&AudioManager::btnClickSfx);
  FirebaseController::LogEvent(AnalyticsEvents::END_REWARD_NORMAL);
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->GetRWGameOver();
  gm->BackToHome();
}

void ResultView::ClaimX2CB() {
  if (!IsOpen() || claimed) return;
  claimed = true;
  AudioManager::Play(&AudioManager::goldRWSfx);
  FirebaseController::LogEvent(AnalyticsEvents::END_REWARD_AD_MULTIPLIED);
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->GetRWGameOverX2(FinishGameMultiplierWheelObjectController::Multiplier(
        FinishGameMultiplierWheelObjectController::lastSelectedMultiplierType));
  gm->BackToHome();
}

void ResultView::ClaimMultiplyFromTutorial() {
  if (!IsOpen() || claimed) return;
  claimed = true;
  StopArrow();
  FirebaseController::LogEvent(AnalyticsEvents::END_REWARD_AD_MULTIPLIED);
  StartRoutine(PayMultipliedFromTutorial());
}

engine::Routine ResultView::PayMultipliedFromTutorial() {
  co_await engine::WaitForSeconds(1.5f);
  if (GameManager* gm = GameManager::instance) {
    gm->GetRWGameOverX2(FinishGameMultiplierWheelObjectController::Multiplier(
        FinishGameMultiplierWheelObjectController::lastSelectedMultiplierType));
    gm->BackToHome();
  }
}
