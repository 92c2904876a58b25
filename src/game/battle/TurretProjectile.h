#pragma once
// The turret's shot: a pooled trigger that flies straight, damages the first enemy it touches and may
// then bounce on to further enemies with less damage each time. Leaves the field at the map bounds.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine
class EnemyController;

class TurretProjectile : public engine::Component {
 public:
  static constexpr float kBounceSearchRadius = 0.5f;

  engine::Vector3 moveDirection;
  float moveSpeed = 0.1f;
  std::string projectileFx;  // pooled hit effect; empty for none
  float attack = 0;
  bool isCrit = false;
  bool isFromTurret = true;
  int bounceCount = 0;
  int bounceLimit = 1;
  std::vector<uint64_t> hitEnemies;  // ids of the enemy objects already hit

  void Update() override;
  void OnTriggerEnter(engine::Collider2D& other) override;

  void Initial(engine::Vector3 direction, float speed, float mAttack, bool mIsCrit, bool _isFromTurret);

 private:
  bool HasHit(uint64_t enemyObjectId) const;
  void HitEnemy(EnemyController& enemy);
  void Bounce();
  void Despawn();

  std::vector<engine::Collider2D*> queryResults;
};
