#include "game/battle/weapons/MissileController.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleValues.h"
#include "game/battle/EnemyController.h"

namespace {
// Shared by every missile: explosions happen one at a time on the main thread, and a missile lives
// for one flight, so a buffer of its own would allocate again for each one.
std::vector<engine::Collider2D*> blastHits;
}  // namespace

void MissileController::SetTarget(engine::Vector3 target) {
  targetPosition = target;
  const engine::Vector3 to = target - transform()->position();
  if (to.xy().SqrMagnitude() > 1e-10f)
    transform()->localRotation = std::atan2(to.y, to.x) * 180.0f / std::numbers::pi_v<float>;
}

void MissileController::Awake() { launchSpeed = moveSpeed; }

// Every flight, the first included: not exploded, at launch speed.
void MissileController::OnEnable() {
  exploded = false;
  moveSpeed = launchSpeed;
}

void MissileController::Update() {
  if (exploded) return;
  const float dt = engine::Time::deltaTime;
  engine::Vector3 position = transform()->position();
  const engine::Vector3 to = targetPosition - position;
  const float distance = to.Magnitude();
  const float step = moveSpeed * dt;
  // Lands exactly on the target instead of overshooting it.
  position = step >= distance ? targetPosition : position + to * (step / distance);
  transform()->SetPosition(position);
  moveSpeed += kAcceleration * dt;
  if (engine::Vector3::Distance(position, targetPosition) < kArriveDistance) Explode();
}

void MissileController::Explode() {
  exploded = true;
  const engine::Vector3 at = transform()->position();
  if (!explosionPrefab.empty()) {
    engine::GameObject* parent = gameObject()->parent();
    scene().pool().Spawn(explosionPrefab, at, parent);
  }
  const float damage = BattleValues::SatelliteLine(7);
  scene().physics().OverlapCircleAll(at.xy(), kBlastRadius, blastHits, enemyMask);
  // A kill never frees an object before the end of the frame, so the pointers stay good.
  for (engine::Collider2D* collider : blastHits)
    if (auto* enemy = collider->gameObject()->GetComponentInParent<EnemyController>())
      enemy->Damage(damage, ATTACK_ORIGIN::SATELLITE);
  blastHits.clear();
  scene().pool().Despawn(gameObject());
}
