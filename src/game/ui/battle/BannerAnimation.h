#pragma once
// The entrance and exit of a battle-screen banner (the wave number, the boss warning): each time
// its object becomes active it slides in and fades up, stays a moment and fades away, then
// switches its object off. Runs in real time, so a banner reads the same at every battle speed.

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class BannerAnimation : public engine::Component {
 public:
  float slideFrom = 40;  // px below the resting place
  float inSeconds = 0.25f;
  float holdSeconds = 1.6f;
  float outSeconds = 0.4f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<engine::Sequence> motion;
  engine::CanvasGroup* group = nullptr;
  engine::RectTransform* rect = nullptr;
  float restY = 0;
  bool placed = false;
};
