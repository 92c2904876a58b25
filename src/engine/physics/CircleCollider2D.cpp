/*
 * Turns a circle's local radius and offset into its world shape.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

float CircleCollider2D::worldRadius() const {
  Vector3 s = transform()->lossyScale();
  // Absolute values keep the radius positive on mirrored objects: 0.5 at scale (-2, 1) gives 1.
  return std::abs(radius) * std::max(std::abs(s.x), std::abs(s.y));
}

Collider2D::WorldShape CircleCollider2D::worldShape() const {
  WorldShape shape;
  shape.center = transform()->TransformPoint(Vector3(offset)).xy();
  shape.radius = worldRadius();
  shape.halfSize = {shape.radius, shape.radius};
  return shape;
}

}  // namespace engine
