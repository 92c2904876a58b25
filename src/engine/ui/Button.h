#pragma once
// A tappable control. Listeners run on click; press and release listeners serve hold-to-repeat
// controls. A button that is not interactable, or sits under a canvas group that locks input
// (a fading view), ignores the pointer.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
 public:
  // A screen that switches this off shows the button's state itself (a grey sprite, a fade).
  bool interactable = true;

  void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
  void AddPressListener(std::function<void()> listener) { onPress.push_back(std::move(listener)); }
  void AddReleaseListener(std::function<void()> listener) { onRelease.push_back(std::move(listener)); }
  void RemoveAllListeners() {
    onClick.clear();
    onPress.clear();
    onRelease.clear();
  }

  bool IsInteractable() const;
  bool isPressed() const { return pressed; }

  void OnPointerDown(Vector2 position) override;
  void OnPointerUp(Vector2 position) override;
  void OnPointerClick() override;
  bool AcceptsPointer() const override { return IsInteractable(); }
  void OnDisable() override;

 private:
  std::vector<std::function<void()>> onClick, onPress, onRelease;
  bool pressed = false;
};

}  // namespace engine
