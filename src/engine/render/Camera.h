#pragma once
// The orthographic camera that maps world units (y up) onto the 720 x 1280 logical screen (y down).

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
 public:
  static inline Camera* main = nullptr;

  float orthographicSize = 9.6f;  // half the screen height, in world units
  Color backgroundColor = Color::Hex(0x1B2233);

  void Awake() override { main = this; }
  void OnDestroy() override {
    if (main == this) main = nullptr;
  }

  float PixelsPerUnit() const { return 640.0f / orthographicSize; }
  Vector2 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
};

}  // namespace engine
