#pragma once
// The press effect of menu buttons: the button shrinks while the finger is down and grows back
// when it lifts, over half of effectFullTime each way. A transparent hit zone under the button's
// other children grows as the button shrinks, so the tap area keeps (nearly) its full size.
// Listens to the engine::Button on the same object; a non-interactable button does not shrink.

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

namespace Quorvik {

class ClickButtonEffectMenu : public engine::Component {
 public:
  float effectFullTime = 0.2f;
  float percentToScaleDown = 10;  // 0: no hit zone and no effect
  // When set, the hit zone is built once the animator's current state has played (plus 10%), so the
  // button's own entrance animation does not end up in its resting scale.
  engine::Animator* animatorObject = nullptr;
  // The length of that animator's current state, set with it (the animator does not report it).
  float animatorStateLength = 0;

  engine::Vector3 originalSize_V3 = engine::Vector3::one();
  engine::Vector3 targetSize_V3 = engine::Vector3::one();
  engine::GameObject* generatedObj = nullptr;
  engine::Image* generatedImage = nullptr;
  bool isButtonSet = false;
  bool hasCoroutineStarted = false;  // an effect has run since the last reset

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The button's pointer events (the button forwards down and up; a click does nothing here).
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerClick() {}

 private:
  engine::Routine BuildAfterAnimation(float seconds);
  void BuildHitZone();
  void StartEffect(engine::Vector3 from, engine::Vector3 to);
  engine::Routine Effect(engine::Vector3 from, engine::Vector3 to);
  void ApplyScale(engine::Vector3 scale);
  void StopEffect();

  engine::RoutineHandle effect;
};

}  // namespace Quorvik
