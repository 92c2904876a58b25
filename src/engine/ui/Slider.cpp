/*
 * Pointer presses and drags become a fraction of the slider's width, then a value that SetValue
 * clamps, mirrors into the fill image and reports.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::normalizedValue() const {
  return maxValue > minValue ? (current - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValue(float v) {
  // Ordering the bounds keeps the clamp valid even when minValue exceeds maxValue.
  float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  bool changed = clamped != current;
  current = clamped;
  // Refreshed even for an equal value, since the range may have changed.
  if (fillImage) fillImage->fillAmount = normalizedValue();
  if (changed && onValueChanged) onValueChanged(current);
}

void Slider::SetFromPointer(Vector2 position) {
  if (!interactable) return;
  RectTransform* rt = RectTransform::Of(gameObject());
  if (!rt) return;
  Rect r = rt->ScreenRect();
  float t = r.w > 0 ? (position.x - r.x) / r.w : 0;
  SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::OnPointerDown(Vector2 position) { SetFromPointer(position); }

void Slider::OnDrag(Vector2 position, Vector2) { SetFromPointer(position); }

}  // namespace engine
