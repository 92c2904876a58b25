/*
 * Combines the enabled groups on an object and all its ancestors, walking up to the root on every
 * call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  // Nested alphas of 0.5 and 0.5 give 0.25; with no group it stays 1.
  float a = 1;
  for (const GameObject* o = object; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && (!g->interactable || !g->blocksRaycasts))
      return false;
  return true;
}

}  // namespace engine
