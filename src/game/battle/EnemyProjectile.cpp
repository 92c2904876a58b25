#include "game/battle/EnemyProjectile.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/TurretController.h"

void EnemyProjectile::Initial(engine::Vector3 direction, float speed, float mAttack) {
  moveDirection = direction;
  moveSpeed = speed;
  attack = mAttack;
}

// A fixed step per frame: the shot keeps its on-screen speed whatever the battle speed.
void EnemyProjectile::Update() {
  engine::Transform* t = transform();
  t->SetPosition(t->position() + moveDirection * moveSpeed);
}

void EnemyProjectile::OnTriggerEnter(engine::Collider2D& other) {
  engine::GameObject* hit = other.gameObject();
  // A shot that somehow misses the tower must still leave the field rather than fly for ever.
  if (hit->tag == "OutMap") {
    scene().pool().Despawn(gameObject());
    return;
  }
  if (hit->tag != TurretController::kTowerTag) return;
  auto* turret = hit->GetComponentInParent<TurretController>();
  if (!turret) return;
  turret->Damage(attack);
  if (turret->HP > 0 && !projectileFx.empty()) scene().pool().Spawn(projectileFx, transform()->position());
  scene().pool().Despawn(gameObject());
}
