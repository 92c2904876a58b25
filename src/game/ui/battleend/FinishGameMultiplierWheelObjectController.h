#pragma once
// One zone of the result screen's multiplier wheel: a band of the ring between two angles, drawn in
// its colour and touched by the wheel's arrow. Whenever the swinging arrow enters a zone, that zone
// becomes the last one selected (lastSelectedMultiplierType), which is what the multiplied claim
// pays by. The zone's animator plays its highlight ("MultiplierHit") when the arrow stops on it.
//
// Angles are degrees from straight up, clockwise (the arrow swings from about -72 to +72); radii
// are px from the wheel's centre, the bottom middle of the zone's rect.

#include <string>

#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

enum class FinishGameWheelMultiplierType { x1_2 = 0, x1_4 = 1, x1_6 = 2, x2_5 = 3, x4 = 4 };

class FinishGameMultiplierWheelObjectController : public engine::Graphic {
 public:
  static inline FinishGameWheelMultiplierType lastSelectedMultiplierType = FinishGameWheelMultiplierType::x1_2;
  static inline engine::GameObject* lastZoneCollidedObj = nullptr;

  // Scene-set.
  FinishGameWheelMultiplierType multiplierType = FinishGameWheelMultiplierType::x1_2;
  engine::Animator* multiplierAnimator = nullptr;
  float startAngle = 0, endAngle = 30;
  float innerRadius = 120, outerRadius = 260;

  FinishGameMultiplierWheelObjectController() { raycastTarget = false; }

  // Whether the arrow, pointing at angleDegrees, lies on this zone.
  bool Touches(float angleDegrees) const { return angleDegrees >= startAngle && angleDegrees <= endAngle; }
  // The arrow's position this frame: entering the zone selects it.
  void UpdateArrowContact(float angleDegrees);
  // Forgets the contact, so the arrow's next position counts as entering again.
  void ResetContact() { touching = false; }
  bool isTouching() const { return touching; }

  void Draw(engine::Renderer& renderer, const engine::Rect& rect, float alpha) override;

  // The wheel's centre on screen (the bottom middle of the zone's rect).
  engine::Vector2 WheelCentre() const;
  // A point at angleDegrees and radius from the wheel's centre, on screen.
  engine::Vector2 PointAt(float angleDegrees, float radius) const;

  // "x1_2", "x1_4", "x1_6", "x2_5", "x4".
  static const char* TypeName(FinishGameWheelMultiplierType type);
  // What the multiplied claim pays by: 1.2, 1.4, 1.6, 2.5, 4.
  static float Multiplier(FinishGameWheelMultiplierType type);
  // "x1.2" ... as the wheel shows it.
  static std::string Label(FinishGameWheelMultiplierType type);

 private:
  void ArrowEntered();
  bool touching = false;
};
