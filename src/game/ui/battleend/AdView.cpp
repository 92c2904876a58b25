#include "game/ui/battleend/AdView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/UiKit.h"

using engine::AdService;
using engine::Color;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// The advert's battlefield, in px from the stage's centre.
constexpr float kWalkCycle = 2.0f;     // seconds from entering to falling
constexpr float kEnterRadius = 340;    // off the stage's edge
constexpr float kFallRadius = 150;
constexpr float kFallAt = 0.72f;       // share of the cycle spent walking
constexpr float kShotFrom = 0.56f;
constexpr float kFireballRadius = 96;

float Frac(float v) { return v - std::floor(v); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float p) { return a + (b - a) * p; }

void Place(engine::Image* image, float x, float y, float scale = 1, float alpha = 1) {
  if (!image) return;
  engine::GameObject* o = image->gameObject();
  if (auto* rt = engine::RectTransform::Of(o)) rt->anchoredPosition = {x, y};
  o->transform()->localScale = {scale, scale, 1};
  image->color.a = alpha;
  const bool visible = alpha > 0.01f && scale > 0.01f;
  if (o->activeSelf() != visible) o->SetActive(visible);
}

void SetScale(engine::GameObject* o, float s) {
  if (o) o->transform()->localScale = {s, s, 1};
}
}  // namespace

AdView::~AdView() { AdService::RemovePresenter(this); }

void AdView::InitView() {
  elapsed = 0;
  Animate(0);
  RefreshCountdown();
}

void AdView::SetLangText() {
  auto set = [](engine::Text* text, const char* key) {
    if (text) text->text = engine::Localization::Get(key);
  };
  set(titleTxt, "AD_TITLE");
  set(taglineTxt, "AD_TAGLINE");
  set(ctaTxt, "AD_CTA");
  set(adBadgeTxt, "AD_BADGE");
  set(skipTxt, "AD_SKIP");
  if (hintTxt) hintTxt->text = engine::Localization::Get(rewarded ? "AD_REWARD_HINT" : "AD_THANKS");
  RefreshCountdown();
}

void AdView::Play(const AdService::Creative& creative, AdService::Playback next) {
  // A new ad replaces one still on screen (the service never asks for that, but a stale one must
  // not keep its playback).
  if (isPlaying) Finish(AdService::ShowCompletionState::UNKNOWN);
  playback = std::move(next);
  rewarded = creative.format == AdService::Format::Rewarded;
  duration = std::max(0.5f, creative.seconds);
  isPlaying = true;
  gameObject()->SetActive(true);
  // An ad over a running battle holds it; it goes on when the ad closes.
  GameManager* gm = GameManager::instance;
  pausedBattle = gm && gm->currentState == GAME_STATE::PLAYING;
  if (pausedBattle) gm->PauseGame();
  SetLangText();
  InitView();
  ShowView();
}

void AdView::Update() {
  if (!isPlaying) return;
  elapsed += engine::Time::unscaledDeltaTime;
  Animate(elapsed);
  RefreshCountdown();
  if (elapsed >= duration) Finish(AdService::ShowCompletionState::COMPLETED);
}

void AdView::Skip() {
  if (!isPlaying) return;
  AudioManager::Play(&AudioManager::btnClickSfx);
  Finish(AdService::ShowCompletionState::SKIPPED);
}

void AdView::ClickAd() {
  if (isPlaying && playback.clicked) playback.clicked();
}

int AdView::RemainingSeconds() const {
  return std::max(0, static_cast<int>(std::ceil(duration - elapsed - 1e-4f)));
}

void AdView::RefreshCountdown() {
  if (countdownTxt) {
    const std::string key = rewarded ? "AD_REWARD_IN" : "AD_ENDS_IN";
    countdownTxt->text = UiKit::Format(engine::Localization::Get(key), std::to_string(RemainingSeconds()));
  }
  if (adProgress) adProgress->SetValue(duration > 0 ? Clamp01(elapsed / duration) : 0);
}

// The battle goes on first, then the service hears how the ad ended (the reward, if any, follows
// on a later frame).
void AdView::Finish(AdService::ShowCompletionState state) {
  if (!isPlaying) return;
  isPlaying = false;
  // Only a battle still held by the ad goes on: one that ended meanwhile (the turret fell to a shot
  // already in flight) keeps its end, so the revive and result screens never run over it.
  GameManager* gm = GameManager::instance;
  if (pausedBattle && gm && gm->currentState == GAME_STATE::PAUSING) gm->ResumeGame();
  pausedBattle = false;
  auto finished = std::move(playback.finished);
  playback = {};
  if (gameObject()->activeInHierarchy()) HideView();
  if (finished) finished(state);
}

void AdView::HideView() {
  BaseView::HideView();
  engine::GameObject* self = gameObject();
  scene().tweens().DelayedCall(kFadeTime, [this, self] {
    if (!isPlaying && self->activeSelf()) self->SetActive(false);
  })->SetTarget(self);
}

// Deactivated or destroyed with an ad on screen (a scene going away): the ad ends unwatched.
void AdView::OnDisable() {
  if (isPlaying) Finish(AdService::ShowCompletionState::UNKNOWN);
}

void AdView::Animate(float t) {
  if (background) {
    const float mix = 0.5f + 0.5f * std::sin(t * 1.3f);
    background->color = Color::Lerp(Color::Hex(0x141A3A), Color::Hex(0x2B1D55), mix);
  }
  if (titleTxt) {
    // Pops in over the first 0.4 s with a little overshoot, then breathes.
    const float p = Clamp01(t / 0.4f);
    const float pop = 1 + 0.18f * std::sin(p * kPi) - (1 - p) * (1 - p);
    SetScale(titleTxt->gameObject(), std::max(0.05f, pop) * (1 + 0.015f * std::sin(t * 3)));
  }
  SetScale(callToAction, 1 + 0.05f * std::sin(t * 2 * kPi * 1.1f));
  SetScale(turret, 1 + 0.03f * std::sin(t * 5));
  if (rangeRing) {
    const float s = 1 + 0.06f * std::sin(t * 2.4f);
    rangeRing->gameObject()->transform()->localScale = {s, s, 1};
    rangeRing->color.a = 0.35f + 0.2f * std::sin(t * 2.4f);
  }
  for (size_t k = 0; k < fireballs.size(); ++k) {
    const float a = t * 2.6f + static_cast<float>(k) * 2 * kPi / static_cast<float>(fireballs.size());
    Place(fireballs[k], std::cos(a) * kFireballRadius, std::sin(a) * kFireballRadius);
  }

  const float n = static_cast<float>(std::max<size_t>(1, walkers.size()));
  for (size_t i = 0; i < walkers.size(); ++i) {
    Walker& w = walkers[i];
    const float p = Frac(t / kWalkCycle + static_cast<float>(i) / n);
    const float a = w.angleDegrees * kPi / 180;
    const float cx = std::cos(a), cy = std::sin(a);
    const float walked = Clamp01(p / kFallAt);
    const float d = Lerp(kEnterRadius, kFallRadius, walked);
    // Walking: two frames a step; falling: a quick shrink.
    if (w.body) {
      const bool stepFrame = static_cast<int>(t * 5 + static_cast<float>(i)) % 2 == 0;
      w.body->sprite = stepFrame ? w.sprite : w.sprite + "_Walk2";
      const float fall = p < kFallAt ? 1 : 1 - Clamp01((p - kFallAt) / 0.06f);
      Place(w.body, cx * d, cy * d, fall, fall);
    }
    // The turret's shot flies out to meet it.
    if (w.shot) {
      const bool flying = p >= kShotFrom && p < kFallAt;
      const float s = Clamp01((p - kShotFrom) / (kFallAt - kShotFrom));
      const float r = Lerp(40, d, s);
      Place(w.shot, cx * r, cy * r, flying ? 1 : 0, flying ? 1 : 0);
    }
    const float fallX = cx * kFallRadius, fallY = cy * kFallRadius;
    if (w.blast) {
      const float b = (p - kFallAt) / 0.2f;
      const bool on = b >= 0 && b <= 1;
      Place(w.blast, fallX, fallY, on ? Lerp(0.4f, 1.3f, b) : 0, on ? 1 - b : 0);
    }
    if (w.coin) {
      const float c = (p - kFallAt - 0.02f) / 0.26f;
      const bool on = c >= 0 && c <= 1;
      Place(w.coin, fallX, fallY - 70 * c, on ? 1 : 0, on ? 1 - c * c : 0);
    }
  }
}
