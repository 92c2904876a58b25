#pragma once
// Fades and locks a whole interface subtree: its alpha multiplies into every element below it, and
// when not interactable (or not blocking raycasts) nothing below it takes taps.

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Product of the alphas of every group on the way up.
  static float EffectiveAlpha(const GameObject* object);
  // False when some group on the way up is not interactable or does not block raycasts.
  static bool AllowsInteraction(const GameObject* object);
};

}  // namespace engine
