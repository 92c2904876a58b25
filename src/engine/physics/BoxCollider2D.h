#pragma once
// A box trigger shape, axis-aligned in world space: size is scaled by the object's world scale but
// rotation is ignored (the battle's boxes are map bounds and markers that never turn).

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};

  WorldShape worldShape() const override;
  Vector2 worldSize() const;
};

}  // namespace engine
