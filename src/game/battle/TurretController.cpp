/*
 * Runs the tower as a state machine: WAIT looks for the nearest enemy, ATTACK fires at it until it
 * dies, leaves range or vanishes, and DEFEAT ends both. InitTurret has to come first, as it copies
 * the config and fills the values that Update then partly re-reads from BattleValues each frame.
 * Fire picks the kind of shot by chance, and the shot paths end in SpawnShot. Damage drains the
 * shield before HP and can lead to ShieldExplosion or Die. Enemies are remembered with their ids
 * and looked up again before use, because they can disappear in between.
 */
#include "game/battle/TurretController.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/AttackOrigin.h"
#include "game/battle/BattleValues.h"
#include "game/core/Common.h"
#include "game/battle/EnemyController.h"
#include "game/battle/TurretProjectile.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/core/Numbers.h"
#include "game/services/AudioManager.h"

namespace {

constexpr float kPlainShotSpeed = 0.1f;
constexpr float kCritShotSpeed = 0.15f;
constexpr float kDoubleShotDelay = 0.1f;
constexpr float kDustHealthFraction = 0.3f;
constexpr float kReviveBlastRangeFactor = 3.0f;
constexpr float kReviveBlastAttackFactor = 5.0f;

// Depth is left out, so a difference in z does not change what counts as in range.
float PlanarDistance(engine::Vector3 a, engine::Vector3 b) { return engine::Vector2::Distance(a.xy(), b.xy()); }

}  // namespace

void TurretController::Awake() {
  if (!turretCenter) turretCenter = transform();
  if (!firePoint) firePoint = transform();
}

engine::Vector3 TurretController::CenterPosition() const {
  return (turretCenter ? turretCenter : transform())->position();
}

// The id is looked up before the stored pointer is handed out, since the pointer alone cannot tell
// that its object is gone.
EnemyController* TurretController::LiveTarget() const {
  if (!currentTarget || !targetId) return nullptr;
  return scene().FindById(targetId) ? currentTarget : nullptr;
}

// Growth of the line above its start value shortens the wait by the same amount: a start of 20 and
// a line of 26 give 20 - 6 = 14 s.
float TurretController::ShieldRefillDelay() const {
  const float start = turretConfig.HP.size() > 8 ? static_cast<float>(turretConfig.HP[8].startValue) : 0.0f;
  return start - (BattleValues::HealthLine(8) - start);
}

void TurretController::InitTurret() {
  currentState = STATE::WAIT;
  if (GameManager::instance && GameManager::instance->configManager)
    turretConfig = GameManager::instance->configManager->turretConfig;
  HP = HPMax = static_cast<float>(Numbers::RoundHalfEven(BattleValues::HealthLine(0)));
  healthChanged.Emit(HP, HPMax);
  attack = BattleValues::AttackLine(0);
  RegenHP = BattleValues::HealthLine(1);
  shootingRate = 1.0f / BattleValues::AttackLine(2);
  UpdateAttackRange();
  regenShieldTimer = 0;
  ShieldHP = ShieldHPMax = BattleValues::HealthLine(7);
  RegenShieldAfterTime = ShieldRefillDelay();
  shieldChanged.Emit(ShieldHP, ShieldHPMax);
  PlayShieldFx(ShieldHP > 0);
}

void TurretController::Update() {
  GameManager* gm = GameManager::instance;
  if (currentState == STATE::DEFEAT || !gm || gm->currentState != GAME_STATE::PLAYING) return;
  UpdateRegenHP();
  UpdateRegenShield();
  UpdateHP();
  UpdateAttackRange();

  // A lost target costs this frame: the search runs in the next one. nextFire is kept across
  // targets, so a switch does not shorten the interval.
  if (currentState == STATE::ATTACK) {
    EnemyController* target = LiveTarget();
    if (!target || target->HP <= 0 ||
        PlanarDistance(transform()->position(), target->transform()->position()) > attackRange) {
      currentState = STATE::WAIT;
    } else if (engine::Time::time >= nextFire) {
      Fire();
    }
  } else if (currentState == STATE::WAIT) {
    FindTarget();
    // FindTarget keeps the old target when it finds nothing, so the stored pointer has to be
    // checked as well.
    if (currentTarget && LiveTarget()) currentState = STATE::ATTACK;
  }
}

void TurretController::FindTarget() {
  scene().physics().OverlapCircleAll(CenterPosition().xy(), attackRange, queryResults, enemyMask);
  if (queryResults.empty()) return;
  const engine::Transform& center = turretCenter ? *turretCenter : *transform();
  engine::GameObject* nearest = Common::FindNearestObject(queryResults, center);
  if (!nearest) return;
  if (auto* enemy = nearest->GetComponent<EnemyController>()) {
    currentTarget = enemy;
    targetId = nearest->id();
  }
}

// Two parts, both scaled by k. With k = 0.1, r = 4.5 and a target at 2.5, t is 2 and the distance
// part is 2 / 4 x 2.3 = 1.15; if v stands 5 above s, another 0.5 is added. Without a live target d
// is 0 and only the second part counts.
float TurretController::DistanceBonus() const {
  const float k = BattleValues::AttackLine(12);
  if (k <= 0) return 0;
  const EnemyController* target = LiveTarget();
  const float d = target ? PlanarDistance(transform()->position(), target->transform()->position()) : 0.0f;
  const float v = BattleValues::AttackLine(1);
  const float s = turretConfig.ATK.size() > 1 ? static_cast<float>(turretConfig.ATK[1].startValue) : 0.0f;
  const float r = Numbers::RangeToWorld(v);
  const float t = d < 0.5f ? 0.0f : std::min(d, r) - 0.5f;
  // A range of half a unit or less leaves no distance to grow over: only the range part counts.
  const float distancePart = r > 0.5f ? t / (r - 0.5f) * (k * 23.0f) : 0.0f;
  return distancePart + (v - s) * k;
}

void TurretController::Fire() {
  nextFire = engine::Time::time + shootingRate;
  // A volley replaces the single shot, so the critical roll below is skipped; MultiShot makes its
  // own for each enemy.
  if (Common::IsRate(BattleValues::AttackLine(5))) {
    MultiShot();
    return;
  }
  if (Common::IsRate(BattleValues::AttackLine(7))) {
    CritShot();
  } else if (EnemyController* target = LiveTarget()) {
    SpawnShot(target->transform()->position(), kPlainShotSpeed, attack + DistanceBonus(), false);
    DoubleShotRoll();
  }
  AudioManager::Play(&AudioManager::turretShotSfx);
}

// Aims at the current target, also when MultiShot calls it. The line is a share added on top:
// attack 10, bonus 2 and a line of 0.5 give 12 x 1.5 = 18.
void TurretController::CritShot() {
  EnemyController* target = LiveTarget();
  if (!target) return;
  const float damage = (attack + DistanceBonus()) * (1 + BattleValues::AttackLine(8));
  SpawnShot(target->transform()->position(), kCritShotSpeed, damage, true);
  DoubleShotRoll();
}

void TurretController::MultiShot() {
  const int n = Numbers::RoundCount(BattleValues::AttackLine(6));
  scene().physics().OverlapCircleAll(transform()->position().xy(), attackRange, queryResults, enemyMask);
  // Our own copy: the shots below may change what a later query returns. Its room is kept between
  // volleys.
  std::vector<uint64_t> ids = std::move(multiShotIds);
  ids.clear();
  for (size_t i = 0; i < queryResults.size() && static_cast<int>(i) < n; ++i)
    ids.push_back(queryResults[i]->gameObject()->id());
  for (uint64_t id : ids) {
    if (Common::IsRate(BattleValues::AttackLine(7))) {
      CritShot();
      continue;
    }
    engine::GameObject* enemy = scene().FindById(id);
    if (!enemy) continue;
    SpawnShot(enemy->transform()->position(), kPlainShotSpeed, attack + DistanceBonus(), false);
    DoubleShotRoll();
  }
  multiShotIds = std::move(ids);
}

// The delayed shot does not roll again, so double shots cannot chain; below attack tier 4 a lucky
// roll has no effect.
void TurretController::DoubleShotRoll() {
  const bool rolled = Common::IsRate(BattleValues::AttackLine(3));
  if (rolled && BattleValues::AttackTier() >= 4) StartRoutine(DoubleShotRoutine());
}

// At a time scale of 2 the scaled wait is 0.05 s. The floor of 0.0001 prevents a division by zero
// while time stands still.
engine::Routine TurretController::DoubleShotRoutine() {
  // Shortened by the battle speed on top of the scaled wait, so the second shot stays close behind.
  co_await engine::WaitForSeconds(kDoubleShotDelay / std::max(engine::Time::timeScale, 0.0001f));
  // Looked up after the wait: the second shot goes to whatever the target is by then, or is
  // dropped if there is none.
  if (EnemyController* target = LiveTarget()) {
    const float damage = (attack + DistanceBonus()) * BattleValues::AttackLine(4);
    SpawnShot(target->transform()->position(), kPlainShotSpeed, damage, false);
  }
}

void TurretController::SpawnShot(engine::Vector3 aimAt, float speed, float damage, bool isCrit) {
  const engine::Vector3 from = firePoint ? firePoint->position() : transform()->position();
  engine::Vector3 direction = aimAt - from;
  const float length = direction.Magnitude();
  // A target right on the fire point gives no direction; the zero vector avoids dividing by almost
  // nothing.
  direction = length <= 1e-5f ? engine::Vector3{} : direction / length;
  direction.z = 0;
  engine::GameObject* shot = scene().pool().Spawn(turretProjectile, from);
  if (!shot) return;
  shot->transform()->SetRotation(std::atan2(direction.y, direction.x) * 180.0f / 3.14159265f);
  if (auto* projectile = shot->GetComponent<TurretProjectile>())
    projectile->Initial(direction, speed, damage, isCrit, true);
}

void TurretController::UpdateHP() {
  HPMax = static_cast<float>(Numbers::RoundHalfEven(BattleValues::HealthLine(0)));
  healthChanged.Emit(HP, HPMax);
}

// Update re-reads range, health and regeneration each frame but not these two, so a changed line
// takes effect here or in InitTurret.
void TurretController::UpdateAttack() {
  attack = BattleValues::AttackLine(0);
  shootingRate = 1.0f / BattleValues::AttackLine(2);
}

void TurretController::UpdateAttackRange() {
  const float value = BattleValues::AttackLine(1);
  attackRange = Numbers::RangeToWorld(value);
  if (attackRangeSpr) {
    const float s = value * 0.5f / 25.0f;
    attackRangeSpr->localScale = {s, s, s};
  }
}

void TurretController::UpdateRegenHP() {
  RegenHP = BattleValues::HealthLine(1);
  // Heals in steps, one when a second has built up, with the excess time dropped. HP above a
  // lowered maximum is pulled down in the else branch.
  if (HP < HPMax) {
    regenTimer += engine::Time::deltaTime;
    if (regenTimer >= 1.0f) {
      regenTimer = 0;
      // Capped at once, so the bar never shows more than the maximum.
      HP = std::min(HP + RegenHP, HPMax);
    }
  } else {
    HP = HPMax;
  }
  shieldChanged.Emit(ShieldHP, ShieldHPMax);
}

void TurretController::UpdateRegenShield() {
  RegenShieldAfterTime = ShieldRefillDelay();
  // Only an empty shield recharges; a partly drained one stays as it is, and the timer stands
  // still meanwhile.
  if (ShieldHP > 0 || BattleValues::HealthLine(7) <= 0) return;
  regenShieldTimer += engine::Time::deltaTime;
  if (RegenShieldAfterTime <= regenShieldTimer) {
    ShieldHP = ShieldHPMax;
    regenShieldTimer = 0;
    UpdateShieldHP(false);
  }
}

// False means a full refill; true means the maximum may have changed and damage taken is kept:
// going from 50 to 70 lifts a shield of 30 to 50. An empty shield stays empty unless its delay has
// already run out.
void TurretController::UpdateShieldHP(bool updated) {
  const float oldMax = ShieldHPMax;
  const float line = BattleValues::HealthLine(7);
  ShieldHPMax = line;
  if (!updated) {
    ShieldHP = line;
  } else {
    RegenShieldAfterTime = ShieldRefillDelay();
    if (ShieldHP <= 0) {
      if (line > 0 && regenShieldTimer >= RegenShieldAfterTime) ShieldHP = ShieldHPMax;
    } else {
      ShieldHP = std::min(ShieldHP + (ShieldHPMax - oldMax), ShieldHPMax);
    }
  }
  PlayShieldFx(ShieldHP > 0);
  shieldChanged.Emit(ShieldHP, ShieldHPMax);
}

void TurretController::PlayShieldFx(bool play) {
  shieldFxPlaying = play;
  if (shieldFx && shieldFx->activeSelf() != play) shieldFx->SetActive(play);
}

void TurretController::Damage(float damage) {
  GameManager* gm = GameManager::instance;
  if (gm && (gm->currentState == GAME_STATE::GAME_OVER || gm->currentState == GAME_STATE::WIN)) return;
  if (currentState == STATE::DEFEAT) return;

  // An empty shield absorbs nothing: a blow that does no damage must not set off its blast.
  if (ShieldHP > 0 && ShieldHP - damage >= 0) {
    ShieldHP -= damage;
    if (ShieldHP == 0) {
      PlayShieldFx(false);
      ShieldExplosion();
    }
  } else {
    if (ShieldHP > 0) ShieldExplosion();
    // Only what the shield cannot hold reaches HP: a blow of 50 on a shield of 30 takes 20. A blow
    // of exactly 30 is handled above and costs no HP.
    const float rest = damage - std::max(ShieldHP, 0.0f);
    ShieldHP = 0;
    PlayShieldFx(false);
    if (HP - rest <= 0) {
      HP = 0;
      Die();
    } else {
      HP -= rest;
    }
    // About one blow in three raises dust once HP is at 30% of the maximum or less.
    if (HP <= kDustHealthFraction * HPMax && engine::Random::Range(0, 3) == 1 && dustFx) dustFx->Play();
    UpdateHP();
  }
  shieldChanged.Emit(ShieldHP, ShieldHPMax);
}

void TurretController::FillHP(float moreHP) { HP = std::min(HP + moreHP, HPMax); }

void TurretController::CreateLifeStealEffect() {
  if (lifeStealFxPrefab.empty()) return;
  // Pooled: a heal comes with every hit while the line is bought.
  scene().pool().Spawn(lifeStealFxPrefab, transform()->position(), gameObject());
}

// Both states change at once, which stops Update and further damage during the delay. The time
// scale returns to 1 so that the delay does not depend on the battle speed.
void TurretController::Die() {
  currentState = STATE::DEFEAT;
  GameManager* gm = GameManager::instance;
  if (gm) gm->currentState = GAME_STATE::GAME_OVER;
  engine::Time::timeScale = 1;
  const bool offerRevive = gm && gm->remainRetrive > 0 && !gm->alreadyRevived;
  StartRoutine(DefeatRoutine(offerRevive));
}

engine::Routine TurretController::DefeatRoutine(bool offerRevive) {
  co_await engine::WaitForSeconds(1.0f);
  AudioManager::Play(&AudioManager::gameOverSfx);
  defeated.Emit(offerRevive);
}

void TurretController::RetriggerReviveFx() {
  if (!turretReviveFx) return;
  turretReviveFx->SetActive(false);
  turretReviveFx->SetActive(true);
}

void TurretController::Blast(float radius, float damage, ATTACK_ORIGIN origin) {
  const std::vector<engine::Collider2D*> hits =
      scene().physics().OverlapCircleAll(transform()->position().xy(), radius, enemyMask);
  std::vector<uint64_t> ids;
  ids.reserve(hits.size());
  for (engine::Collider2D* c : hits) ids.push_back(c->gameObject()->id());
  // A hit may remove other enemies, so the ids are gathered first and each is looked up just
  // before its blow.
  for (uint64_t id : ids) {
    engine::GameObject* object = scene().FindById(id);
    if (!object) continue;
    if (auto* enemy = object->GetComponentInParent<EnemyController>())
      enemy->Damage(damage, origin);
  }
}

void TurretController::ShieldExplosion() {
  if (!BattleValues::CardInSet("SHIELD_EXPLODE") || BattleValues::HealthLine(7) <= 0) return;
  RetriggerReviveFx();
  Blast(kShieldExplosionRadius, attack * BattleValues::CardValue("SHIELD_EXPLODE"),
        ATTACK_ORIGIN::SHIELD_EXPLOSION);
}

// With a range of 4 and an attack of 10, this reaches 12 units and deals 50.
void TurretController::RemoveAllEnemiesInRange() {
  RetriggerReviveFx();
  Blast(kReviveBlastRangeFactor * attackRange, attack * kReviveBlastAttackFactor, ATTACK_ORIGIN::REVIVE);
}

// The edge itself counts as inside, as it does for keeping a target in Update.
bool TurretController::IsEnemyInsideSlowDownSphere(engine::Vector3 posOfEnemy) const {
  return PlanarDistance(transform()->position(), posOfEnemy) <= attackRange;
}
