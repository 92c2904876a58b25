#pragma once
// The advertisement on screen: the ad service's surface. It plays a short house advert for the game
// itself (a turret holding off a ring of enemies, a pulsing call to action), counts down in real
// seconds and, left alone, reports the ad watched to the end; its skip button (adSkipBtn) closes it
// early, which forfeits a reward. While it is up it covers everything and holds a running battle.
//
// The object is active only while an ad plays (it fades in and out like every view).

#include <string>
#include <vector>

#include "engine/services/AdService.h"
#include "game/ui/framework/BaseView.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

class AdView : public BaseView {
 public:
  // One walker of the advert's battlefield: it walks in, is shot down, leaves a blast and a coin.
  struct Walker {
    engine::Image* body = nullptr;
    engine::Image* shot = nullptr;
    engine::Image* blast = nullptr;
    engine::Image* coin = nullptr;
    std::string sprite;       // walk picture, e.g. "Sprites/Enemies/World1/Runner"
    float angleDegrees = 0;   // where it comes from, 0 = right, clockwise
  };

  // Scene-set.
  engine::Text* titleTxt = nullptr;
  engine::Text* taglineTxt = nullptr;
  engine::Text* countdownTxt = nullptr;
  engine::Text* hintTxt = nullptr;
  engine::Text* ctaTxt = nullptr;
  engine::Text* adBadgeTxt = nullptr;
  engine::Text* skipTxt = nullptr;
  engine::Slider* adProgress = nullptr;
  engine::GameObject* adSkipBtn = nullptr;
  engine::GameObject* callToAction = nullptr;
  engine::Image* background = nullptr;
  engine::GameObject* stage = nullptr;  // the advert's battlefield; walkers are placed from its centre
  engine::GameObject* turret = nullptr;
  engine::Image* rangeRing = nullptr;
  std::vector<engine::Image*> fireballs;
  std::vector<Walker> walkers;

  // Set by code.
  bool isPlaying = false;
  bool rewarded = false;
  float elapsed = 0;   // real seconds since the ad started
  float duration = 0;  // real seconds it lasts
  bool pausedBattle = false;

  // The ad service's presenter: plays the creative and reports how it ended through playback.
  void Play(const engine::AdService::Creative& creative, engine::AdService::Playback playback);
  // The skip button: ends the ad now, unwatched.
  void Skip();
  // The call to action: the ad was clicked (the ad plays on).
  void ClickAd();
  // Whole seconds left, as the countdown shows them.
  int RemainingSeconds() const;

  ~AdView() override;
  void Update() override;
  void OnDisable() override;
  void InitView() override;
  void SetLangText() override;
  void HideView() override;

  // Positions every moving piece for t seconds into the advert (also for stills).
  void Animate(float t);

 private:
  void Finish(engine::AdService::ShowCompletionState state);
  void RefreshCountdown();

  engine::AdService::Playback playback;
};
