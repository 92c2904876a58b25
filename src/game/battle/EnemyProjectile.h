#pragma once
// A ranged enemy's shot. Moves a fixed distance every frame (independent of the battle speed) and
// damages the turret on contact with its "Tower" collider; anything else it passes through.

#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider2D;
}

class EnemyProjectile : public engine::Component {
 public:
  engine::Vector3 moveDirection;
  float moveSpeed = 0.035f;  // world units per frame
  float attack = 0;
  std::string projectileFx;  // pooled impact effect; empty for none

  void Update() override;
  void OnTriggerEnter(engine::Collider2D& other) override;

  void Initial(engine::Vector3 direction, float speed, float mAttack);
};
