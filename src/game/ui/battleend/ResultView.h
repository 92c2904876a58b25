#pragma once
// The result screen, after a defeat or a win: it records the best wave, moves on to the next world
// after a win, adds the research and extra-gold bonuses to the battle's gold, reports the battle to
// the daily quests and achievements, and pays the battle's gold and gems, either as they are
// (claimBtn) or multiplied by the zone of the multiplier wheel that its swinging arrow is stopped
// on, for a rewarded ad (multiplyWithAdClickedBtn). Then it returns home. A claim pays once,
// however often it is tapped; an ad that is not watched to the end pays nothing and leaves both
// buttons usable.
//
// Shown and hidden by activating and deactivating its object.

#include <vector>

#include "engine/scene/Routine.h"
#include "game/ui/framework/BaseView.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
class FinishGameMultiplierWheelObjectController;

class ResultView : public BaseView {
 public:
  static constexpr float kSwingDegrees = 72;  // the arrow swings between -72 and +72 degrees
  static constexpr float kSwingSeconds = 2.4f;  // one swing there and back, in real time
  static constexpr float kExtraGoldMinutes = 25;

  // Scene-set.
  engine::Text* finishTxt = nullptr;
  engine::Text* bestWaveTxt = nullptr;
  engine::Text* info_bestWaveTxt = nullptr;
  engine::Text* info_currentWaveTxt = nullptr;
  engine::Text* info_currentWorldTxt = nullptr;
  engine::Text* receivex2RewardTxt = nullptr;
  engine::Text* goldValueTxt = nullptr;
  engine::Text* gemValueTxt = nullptr;
  engine::Text* crystalValueTxt = nullptr;
  engine::Text* worldIDxt = nullptr;
  engine::Text* waveProgressTxt = nullptr;
  engine::Text* globalGoldMultiplierTxt = nullptr;
  engine::Text* bonusGoldFromAdTxt = nullptr;
  engine::Text* claimTxt = nullptr;
  engine::Slider* waveProgressSlider = nullptr;
  // The arrow's swing: a looping "Swing" state; while the animator is enabled the arrow moves.
  engine::Animator* wheelArrowAnimator = nullptr;
  engine::GameObject* watchAdIcon = nullptr;
  float collisionDetectionWheelZonesDelay = 0.5f;
  // The wheel: its zones, the arrow (tapered discs from the hub out, over their dark outline
  // discs), the arrow's stop effect.
  std::vector<FinishGameMultiplierWheelObjectController*> wheelZones;
  std::vector<engine::Image*> arrowParts;
  std::vector<engine::Image*> arrowOutlineParts;
  float arrowLength = 250;
  engine::GameObject* particleEffectObj = nullptr;
  engine::GameObject* multiplyWithAdClickedBtn = nullptr;
  engine::GameObject* claimBtn = nullptr;

  // Set by code.
  float arrowAngle = -kSwingDegrees;  // degrees from straight up, clockwise
  engine::GameObject* zoneCollidedObj = nullptr;  // the zone the arrow touched last
  bool claimed = false;  // this battle's rewards are paid (or being paid)

  void Update() override;
  void InitView() override;
  void SetLangText() override;
  void ShowView() override;
  void HideView() override;

  void Claim();
  void MultiplyWithAdClicked();
  void CallMultiplyAd();
  void ClaimX2CB();
  void ClaimMultiplyFromTutorial();

  bool IsOpen() const;
  bool IsArrowSwinging() const;
  // The arrow's angle at a point of its swing (0..1 of one swing there and back).
  static float SwingAngle(float normalizedTime);

 private:
  void StopArrow();
  void PlaceArrow();
  engine::Routine HitZoneAfterDelay();
  engine::Routine ShowStopEffect();
  engine::Routine RequestInterstitial();
  engine::Routine PayMultipliedFromTutorial();

  int shownWorld = 0, shownWave = 0, shownBest = 0;
  bool multiplyPending = false;  // the arrow stopped and the zone's highlight leads to the ad
  engine::RoutineHandle hitRoutine;
};
