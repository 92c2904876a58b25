#pragma once
// A circle trigger shape. Its world radius is radius times the larger of the object's absolute world
// scales, so a stretched object gets the circle that covers it.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  WorldShape worldShape() const override;
  float worldRadius() const;
};

}  // namespace engine
