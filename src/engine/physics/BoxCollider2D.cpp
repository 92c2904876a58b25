/*
 * Turns a box's local size and offset into its world shape.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

Vector2 BoxCollider2D::worldSize() const {
  Vector3 s = transform()->lossyScale();
  // Absolute values keep a mirrored object's size positive: 2 at scale -3 gives 6.
  return {std::abs(size.x * s.x), std::abs(size.y * s.y)};
}

Collider2D::WorldShape BoxCollider2D::worldShape() const {
  WorldShape shape;
  shape.isBox = true;
  shape.center = transform()->TransformPoint(Vector3(offset)).xy();
  shape.halfSize = worldSize() * 0.5f;
  return shape;
}

}  // namespace engine
