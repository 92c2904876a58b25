/*
 * Scales a button on press and release, with a counter-scaled child keeping the tap area. Start
 * hooks up the pointer events and builds the hit zone, at once or after the entrance animation.
 * BuildHitZone records the resting and pressed scales, so presses do nothing until isButtonSet is
 * true. Each press or release replaces the running effect routine.
 */
#include "game/ui/framework/ClickButtonEffectMenu.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quorvik {

void ClickButtonEffectMenu::Start() {
  if (auto* button = gameObject()->GetComponent<engine::Button>()) {
    button->AddPressListener([this] { OnPointerDown(); });
    button->AddReleaseListener([this] { OnPointerUp(); });
  }
  if (animatorObject) {
    StartRoutine(BuildAfterAnimation(animatorStateLength * 1.1f));
  } else {
    BuildHitZone();
  }
}

engine::Routine ClickButtonEffectMenu::BuildAfterAnimation(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  BuildHitZone();
}

void ClickButtonEffectMenu::BuildHitZone() {
  // Also keeps a second call from recording another resting scale and adding a second zone.
  if (percentToScaleDown == 0 || isButtonSet) return;
  generatedObj = gameObject()->CreateChild("buttonHitZone");
  generatedObj->transform()->SetAsFirstSibling();
  // Stretched over the button, so it follows the button's scaled rect; its own scale then undoes
  // most of the shrink (see ApplyScale).
  auto* rt = generatedObj->AddComponent<engine::RectTransform>();
  rt->SetStretch();
  generatedImage = generatedObj->AddComponent<engine::Image>();
  generatedImage->color = engine::Color::Clear();
  originalSize_V3 = transform()->localScale;
  // 10 percent gives a keep of 0.9, so a resting scale of 1 shrinks to 0.9.
  float keep = 1 - percentToScaleDown / 100;
  targetSize_V3 = {originalSize_V3.x * keep, originalSize_V3.y * keep, originalSize_V3.z * keep};
  generatedObj->transform()->localScale = originalSize_V3;
  generatedObj->transform()->localRotation = 0;
  isButtonSet = true;
}

void ClickButtonEffectMenu::OnPointerDown() {
  if (!isButtonSet || !isActiveAndEnabled()) return;
  StartEffect(originalSize_V3, targetSize_V3);
}

void ClickButtonEffectMenu::OnPointerUp() {
  if (!isButtonSet || !isActiveAndEnabled()) return;
  StartEffect(targetSize_V3, originalSize_V3);
}

void ClickButtonEffectMenu::StartEffect(engine::Vector3 from, engine::Vector3 to) {
  StopEffect();
  hasCoroutineStarted = true;
  effect = StartRoutine(Effect(from, to));
}

// Always starts from the given scale, so a release before the shrink ends starts from the target.
engine::Routine ClickButtonEffectMenu::Effect(engine::Vector3 from, engine::Vector3 to) {
  float half = effectFullTime / 2;
  float elapsed = 0;
  ApplyScale(from);
  while (elapsed < half) {
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime;
    // The clamp stops a long frame from overshooting the target.
    float t = half > 0 ? std::clamp(elapsed / half, 0.0f, 1.0f) : 1.0f;
    ApplyScale(engine::Vector3::Lerp(from, to, t));
  }
  ApplyScale(to);
  // The handle is dropped so StopEffect does not stop a finished routine.
  effect = {};
}

void ClickButtonEffectMenu::ApplyScale(engine::Vector3 scale) {
  transform()->localScale = scale;
  // With a resting scale of 1 and the button at 0.9, the zone gets 1.1; as a child it ends up at
  // 0.9 × 1.1 = 0.99 of full size.
  if (generatedObj) generatedObj->transform()->localScale = originalSize_V3 * 2 - scale;
}

void ClickButtonEffectMenu::StopEffect() {
  if (effect) StopRoutine(effect);
  effect = {};
}

void ClickButtonEffectMenu::OnEnable() {
  // Disabling can stop an effect halfway, so the resting scale is restored here. Before the first
  // effect there is nothing to undo, and originalSize_V3 may not have been recorded yet.
  if (!hasCoroutineStarted) return;
  StopEffect();
  hasCoroutineStarted = false;
  transform()->localScale = originalSize_V3;
  if (generatedObj) generatedObj->transform()->localScale = originalSize_V3;
}

void ClickButtonEffectMenu::OnDisable() { StopEffect(); }

void ClickButtonEffectMenu::OnDestroy() { StopEffect(); }

}  // namespace Quorvik
