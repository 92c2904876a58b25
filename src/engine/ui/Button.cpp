/*
 * Turns pointer events into listener calls. A press sets a flag, and whichever comes first,
 * pointer up or disabling, clears it and runs the release listeners, so a hold-to-repeat control
 * gets one release per press.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && enabled() && gameObject()->activeInHierarchy() && CanvasGroup::AllowsInteraction(gameObject());
}

namespace {
// Listeners may remove or add listeners while they run.
void Run(const std::vector<std::function<void()>>& listeners) {
  std::vector<std::function<void()>> copy = listeners;
  for (auto& l : copy)
    if (l) l();
}
}  // namespace

void Button::OnPointerDown(Vector2) {
  if (!IsInteractable()) return;
  pressed = true;
  Run(onPress);
}

void Button::OnPointerUp(Vector2) {
  // Interactability is not asked here, so a button locked while held still releases.
  if (!pressed) return;
  pressed = false;
  Run(onRelease);
}

void Button::OnPointerClick() {
  if (!IsInteractable()) return;
  Run(onClick);
}

void Button::OnDisable() {
  if (pressed) {
    pressed = false;
    Run(onRelease);
  }
}

}  // namespace engine
