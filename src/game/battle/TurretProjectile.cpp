/*
 * Moves a pooled shot and settles what each contact does to it. Initial loads the shot, Update
 * advances it, and OnTriggerEnter filters contacts before HitEnemy deals the damage and picks
 * between Bounce and Despawn. Bounce re-aims the same object through Initial, so the hit list and
 * the bounce count carry over from one leg to the next.
 */
#include "game/battle/TurretProjectile.h"

#include <algorithm>
#include <cmath>

#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/AttackOrigin.h"
#include "game/battle/BattleValues.h"
#include "game/core/Common.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyGenerator.h"
#include "game/core/GameManager.h"
#include "game/core/Numbers.h"

namespace {
// Scales moveSpeed to world units: a speed of 0.1 moves the shot 0.1 * 50 = 5 units per second of
// deltaTime, before the divisor in Update.
constexpr float kFlightFactor = 50.0f;
constexpr const char* kOutMapTag = "OutMap";
}  // namespace

void TurretProjectile::Initial(engine::Vector3 direction, float speed, float mAttack, bool mIsCrit, bool _isFromTurret) {
  isFromTurret = _isFromTurret;
  isCrit = mIsCrit;
  attack = mAttack;
  moveSpeed = speed;
  moveDirection = direction;
  // Only a fresh turret shot resets the bounce state, which clears what the pooled object kept
  // from its last flight. A bounce passes false and keeps its list, count and limit.
  if (_isFromTurret) {
    hitEnemies.clear();
    bounceCount = 0;
    bounceLimit = Numbers::RoundCount(BattleValues::AttackLine(11));
  }
}

// At the highest battle speeds the shot slows to a third, so the battle stays readable.
void TurretProjectile::Update() {
  const float f = engine::Time::timeScale >= 3 ? 3.0f : 1.0f;
  engine::Transform* t = transform();
  t->SetPosition(t->position() + moveDirection * (moveSpeed * engine::Time::deltaTime * kFlightFactor / f));
}

bool TurretProjectile::HasHit(uint64_t enemyObjectId) const {
  return std::find(hitEnemies.begin(), hitEnemies.end(), enemyObjectId) != hitEnemies.end();
}

void TurretProjectile::OnTriggerEnter(engine::Collider2D& other) {
  engine::GameObject* object = other.gameObject();
  if (object->tag == kOutMapTag) {
    Despawn();
    return;
  }
  if (object->tag != EnemyController::kEnemyTag) return;
  auto* enemy = object->GetComponentInParent<EnemyController>();
  if (!enemy) return;
  const uint64_t id = enemy->gameObject()->id();
  // Until its first bounce a shot may hit one enemy only, so a second contact is ignored even if
  // it arrives after the despawn. Bounced shots skip only enemies already on the list.
  if (HasHit(id) || (isFromTurret && !hitEnemies.empty())) return;
  hitEnemies.push_back(id);
  HitEnemy(*enemy);
}

void TurretProjectile::HitEnemy(EnemyController& enemy) {
  if (isFromTurret && BattleValues::CardInSet("STACK_DAMAGE")) {
    const int n = enemy.StackDamageIncrease();
    // The increase compounds: with n = 3, an attack of 100 becomes about 103.03. It is written to
    // the member, so later bounces start from the raised value.
    for (int i = 0; i < n; ++i) attack += attack * 0.01f;
  }
  enemy.Damage(attack, isFromTurret ? ATTACK_ORIGIN::TURRET : ATTACK_ORIGIN::BOUNCE);
  // HP is read after the damage, so a killing hit spawns no hit effect.
  if (enemy.HP > 0 && !projectileFx.empty()) scene().pool().Spawn(projectileFx, transform()->position());
  if (isCrit && GameManager::instance && GameManager::instance->enemyGenerator)
    GameManager::instance->enemyGenerator->effectShown.Emit(engine::Localization::Get("LAB_CRIT_PER"),
                                                            FloatingTextKind::CRIT, enemy.transform()->position());

  if (isFromTurret) {
    // The chance is rolled only for the first bounce; after that the limit alone decides. With a
    // limit of 2, a shot that passes the roll can hit three enemies.
    if (BattleValues::AttackTier() >= 4 && Common::IsRate(BattleValues::AttackLine(9)) && bounceCount < bounceLimit)
      Bounce();
    else
      Despawn();
  } else if (bounceCount < bounceLimit) {
    Bounce();
  } else {
    Despawn();
  }
}

void TurretProjectile::Bounce() {
  const engine::Vector3 here = transform()->position();
  scene().physics().OverlapCircleAll(here.xy(), kBounceSearchRadius, queryResults,
                                     engine::Physics2D::LayerMask({EnemyController::kEnemyLayer}));
  EnemyController* chosen = nullptr;
  float chosenDistance = 0;
  for (engine::Collider2D* c : queryResults) {
    auto* enemy = c->gameObject()->GetComponentInParent<EnemyController>();
    if (!enemy || enemy->HP <= 0 || HasHit(enemy->gameObject()->id())) continue;
    const float distance = engine::Vector2::Distance(here.xy(), enemy->transform()->position().xy());
    if (!chosen || distance < chosenDistance) {
      chosen = enemy;
      chosenDistance = distance;
    }
  }
  if (!chosen) {
    Despawn();
    return;
  }
  engine::Vector3 direction = chosen->transform()->position() - here;
  const float length = direction.Magnitude();
  direction = length <= 1e-5f ? engine::Vector3{} : direction / length;
  direction.z = 0;
  transform()->SetRotation(std::atan2(direction.y, direction.x) * 180.0f / 3.14159265f);
  // The factor applies on every bounce to the already reduced value: at 0.5, 100 becomes 50 and
  // then 25.
  attack *= BattleValues::AttackLine(10);
  Initial(direction, 0.1f, attack, isCrit, false);
  bounceCount += 1;
}

void TurretProjectile::Despawn() { scene().pool().Despawn(gameObject()); }
