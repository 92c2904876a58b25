#pragma once
// A value between min and max shown by a fill image (health bars, progress, volume). Dragging it
// sets the value when interactable.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Image;

class Slider : public Component, public PointerHandler, public DragHandler {
 public:
  float minValue = 0, maxValue = 1;
  bool interactable = false;
  Image* fillImage = nullptr;  // its fillAmount follows the value
  std::function<void(float)> onValueChanged;

  float value() const { return current; }
  void SetValue(float v);
  float normalizedValue() const;

  void OnPointerDown(Vector2 position) override;
  void OnDrag(Vector2 position, Vector2 delta) override;
  bool AcceptsPointer() const override { return interactable; }

 private:
  void SetFromPointer(Vector2 position);
  float current = 0;
};

}  // namespace engine
