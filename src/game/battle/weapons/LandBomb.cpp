#include "game/battle/weapons/LandBomb.h"

#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleValues.h"
#include "game/battle/EnemyController.h"
#include "game/battle/weapons/LandBombsManager.h"
#include "game/battle/weapons/WeaponValues.h"
#include "game/core/Numbers.h"

void LandBomb::createLandBomb() {
  enemyIsHit = false;
  if (!FindPlace()) {
    WaitForRoom();
    return;
  }
  // A mine that was waiting for room has its place now and shows again.
  if (IsRoutineRunning(roomRoutine)) {
    StopRoutine(roomRoutine);
    Reveal();
  }
  MoveToPlace();
}

bool LandBomb::FindPlace() {
  const float r = WeaponValues::ReachRadius();
  // Points from inside the unit sphere, flattened: denser towards the turret than a uniform disc.
  for (int attempt = 0; attempt < kMaxPlacementTries; ++attempt) {
    const engine::Vector3 u = engine::Random::InsideUnitSphere() * r;
    const engine::Vector3 candidate{u.x, u.y, 0};
    if (candidate.xy().Magnitude() <= kMinTurretDistance || !IsFree(candidate)) continue;
    spawnPoint = candidate;
    placed = true;
    return true;
  }
  // No place: the old one is given up, so it keeps no other mine away while this one waits.
  spawnPoint = {};
  placed = false;
  return false;
}

bool LandBomb::IsFree(engine::Vector3 point) const {
  if (!manager) return true;
  for (const LandBomb* other : manager->landBombsList) {
    if (other == this || !other || !other->placed) continue;
    if (engine::Vector2::Distance(point.xy(), other->spawnPoint.xy()) <= kMinSpacing) return false;
  }
  return true;
}

void LandBomb::MoveToPlace() {
  const engine::Vector3 turret = WeaponValues::TurretPosition();
  transform()->SetPosition({turret.x + spawnPoint.x, turret.y + spawnPoint.y + kPlaceLift, turret.z});
  if (mCol) mCol->ResetSweep();
}

void LandBomb::WaitForRoom() {
  Hide();
  if (!IsRoutineRunning(roomRoutine)) roomRoutine = StartRoutine(WaitForRoomRoutine());
}

engine::Routine LandBomb::WaitForRoomRoutine() {
  do {
    co_await engine::WaitForSeconds(kRetryDelay);
  } while (!FindPlace());
  roomRoutine = {};
  enemyIsHit = false;
  Reveal();
  MoveToPlace();
}

void LandBomb::OnTriggerEnter(engine::Collider2D& other) {
  engine::GameObject* object = other.gameObject();
  if (!object || object->tag != EnemyController::kEnemyTag) return;
  auto* enemy = object->GetComponentInParent<EnemyController>();
  if (!enemy || enemyIsHit || enemy->HP <= 0) return;

  enemyIsHit = true;
  const engine::Vector3 at = transform()->position();
  if (!explosionEffect.empty()) scene().pool().Spawn(explosionEffect, at);

  const float radius = Numbers::RangeToWorld(BattleValues::SatelliteLine(5));
  const float damage = BattleValues::SatelliteLine(4);
  scene().physics().OverlapCircleAll(at.xy(), radius, hits, enemyMask);
  // A kill never frees an object before the end of the frame, so the pointers stay good while the
  // blast goes through them.
  for (engine::Collider2D* collider : hits)
    if (auto* target = collider->gameObject()->GetComponentInParent<EnemyController>())
      target->Damage(damage, ATTACK_ORIGIN::BOMB);
  hits.clear();
  StartRoutine(Respawn());
}

engine::Routine LandBomb::Respawn() {
  Hide();
  co_await engine::WaitForSeconds(kHiddenSeconds);
  Show();
}

void LandBomb::SetChildrenActive(bool active) {
  for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(active);
}

void LandBomb::Hide() {
  if (animator) animator->SetEnabled(false);
  if (mRen) mRen->SetEnabled(false);
  if (mCol) mCol->SetEnabled(false);
  SetChildrenActive(false);
}

void LandBomb::Reveal() {
  if (animator) {
    // Restarted so the arming animation plays from its first frame.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    animator->Play(kShowState);
  }
  if (mRen) mRen->SetEnabled(true);
  if (mCol) mCol->SetEnabled(true);
  SetChildrenActive(true);
}

void LandBomb::Show() {
  enemyIsHit = false;
  // The place is found before the mine appears, so a mine without room never flashes up.
  if (!FindPlace()) {
    WaitForRoom();
    return;
  }
  Reveal();
  MoveToPlace();
}
