#pragma once
// The turret in the middle of the battlefield. Reads its health, shield and attack stats from the
// upgrade lines; every frame of a running battle it regenerates, finds the nearest enemy in range and
// fires pooled projectiles at it with multi-shot, crit and double-shot rolls. Enemies damage it
// through Damage; at zero health it ends the battle and, after a second, opens the revive or the
// result screen. It also performs the revive blast and the shield blast.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "game/battle/AttackOrigin.h"
#include "game/core/ConfigRecords.h"

namespace engine {
class Collider2D;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class EnemyController;

class TurretController : public engine::Component {
 public:
  // Current and maximum.
  engine::Signal<float, float> healthChanged;
  engine::Signal<float, float> shieldChanged;
  // A second after the defeat: offerRevive when the player may still revive this battle.
  engine::Signal<bool> defeated;

  enum class STATE { WAIT = 0, ATTACK = 1, DEFEAT = 2 };

  static constexpr const char* kTowerTag = "Tower";
  static constexpr float kShieldExplosionRadius = 1.35f;

  // Scene-set.
  engine::Transform* turretCenter = nullptr;  // centre of the target search (own transform when unset)
  engine::Transform* firePoint = nullptr;     // every shot starts here (own transform when unset)
  engine::Transform* attackRangeSpr = nullptr;
  int enemyMask = 0;
  std::string turretProjectile = "Prefabs/TurretProjectile";
  engine::GameObject* shieldFx = nullptr;        // active while the shield holds
  engine::ParticleSystem* dustFx = nullptr;      // plays when badly damaged
  engine::GameObject* turretReviveFx = nullptr;  // re-triggered by toggling it off and on
  std::string lifeStealFxPrefab;                 // template created on a life-leak heal; empty for none

  // Set by code.
  float attackRange = 0;
  float shootingRate = 1;
  double nextFire = 0;
  STATE currentState = STATE::WAIT;
  EnemyController* currentTarget = nullptr;
  TurretConfig turretConfig;
  float HP = 0;
  float HPMax = 0;
  float ShieldHP = 0;
  float ShieldHPMax = 0;
  float RegenHP = 0;
  float RegenShieldAfterTime = 0;
  float regenTimer = 0;
  float regenShieldTimer = 0;
  float attack = 0;
  bool shieldFxPlaying = false;

  void Awake() override;
  void Update() override;

  void InitTurret();
  void UpdateHP();
  void UpdateAttack();
  void UpdateAttackRange();
  void UpdateRegenHP();
  void UpdateRegenShield();
  void UpdateShieldHP(bool updated);
  void Damage(float damage);
  void FillHP(float moreHP);
  void CreateLifeStealEffect();
  void Die();
  void RemoveAllEnemiesInRange();
  bool IsEnemyInsideSlowDownSphere(engine::Vector3 posOfEnemy) const;

  // The target, or null once its object is gone.
  EnemyController* LiveTarget() const;

 private:
  void FindTarget();
  void Fire();
  void MultiShot();
  void CritShot();
  void DoubleShotRoll();
  void SpawnShot(engine::Vector3 aimAt, float speed, float damage, bool isCrit);
  float DistanceBonus() const;
  void ShieldExplosion();
  void PlayShieldFx(bool play);
  // Every enemy collider within radius of the turret takes damage from origin.
  void Blast(float radius, float damage, ATTACK_ORIGIN origin);
  void RetriggerReviveFx();
  engine::Vector3 CenterPosition() const;
  engine::Routine DoubleShotRoutine();
  engine::Routine DefeatRoutine(bool offerRevive);

  uint64_t targetId = 0;  // the target's object, to notice when it is destroyed
  float ShieldRefillDelay() const;
  std::vector<engine::Collider2D*> queryResults;
  std::vector<uint64_t> multiShotIds;
};
