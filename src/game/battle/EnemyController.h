#pragma once
// One enemy on the battlefield. The wave generator creates it from its kind's template and calls
// InitEnemy; from then on it walks straight at the turret, stops at its attack range and strikes on
// a fixed interval (melee at once, ranged by an EnemyProjectile). Every weapon hits it through
// Damage(damage, origin), which applies the hit's side effects (slow, stun, knock-back, push-back,
// life leak for the turret) and, at zero health, the death: payout, kill counting, bonuses, the
// optional death explosion, and removal 0.9 s later. Enemies come from the object pool: InitEnemy
// starts every life afresh, whatever ended the last one (a death, an explosion, a poison, a wave
// cleared under it). An enemy is its root and its body; the health bar and the poison effect are
// made the first time they are needed and kept for its later lives.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/battle/AttackOrigin.h"

namespace engine {
class Animator;
class CircleCollider2D;
class GameObject;
class Transform;
}  // namespace engine

class EnemyController : public engine::Component {
 public:
  enum class STATE { IDLE = 0, ATTACK = 1, MOVE = 2, DIE = 3 };
  enum class TYPE { MELEE = 0, RANGE = 1 };

  // The layer and tag every enemy carries; weapons query this layer.
  static constexpr int kEnemyLayer = 8;
  static constexpr const char* kEnemyTag = "Enemy";
  static constexpr const char* kHealthBarTemplate = "Prefabs/__EnemyHPBar_Prefab";
  static constexpr const char* kPoisonFxTemplate = "Prefabs/EnemyPoisonFx";
  static constexpr size_t kUnlisted = static_cast<size_t>(-1);
  static constexpr float kVanishDelay = 0.9f;
  // One float step above 0.486: the death explosion's base radius.
  static constexpr float kDeadExplosionRadius = 0.48600003f;

  // Set on the template.
  int enemyID = 0;
  bool isBoss = false;
  TYPE currentType = TYPE::MELEE;
  float attackSpeed = 1;  // seconds between attacks after the first
  // Places on the enemy, in its own units (mirrored with it): where the health bar hangs and where
  // shots start.
  engine::Vector3 healthBarOffset;
  engine::Vector3 firePosOffset;
  std::string enemyProjectile = "Prefabs/EnemyProjectile";
  std::string bloodFx;  // pooled effect templates; empty for none
  std::string explosionFx;
  std::string poisonFxTemplate = kPoisonFxTemplate;  // shown while poisoned; empty for none
  float partScale = 1;  // the kind's size, for the parts made when first needed
  engine::GameObject* poisonFx = nullptr;  // made at the first poisoning
  std::vector<engine::GameObject*> bodyParts;
  float explosionDuration = 0.15f;
  float explosionDistanceMin = 0.5f;
  float explosionDistanceMax = 0.5f;
  float knockBackTimeLimit = 0.1f;

  // Set by code.
  float HP = 0;
  float HP_Init = 0;
  STATE currentState = STATE::IDLE;
  float moveSpeed = 0;
  float attack = 0;
  float attackOriginal = 0;
  float attackRange = 0;
  double nextFire = 0;  // game-clock time of the next allowed attack
  engine::Vector3 moveDir;
  float originalScaleX = 1;
  int baseKillCoin = 0;
  int killGold = 0;
  float killGoldRate = 0;
  engine::GameObject* healthBar = nullptr;      // from the pool while the enemy is hurt
  engine::Transform* healthBarFill = nullptr;  // scaled on x with the health left
  engine::CircleCollider2D* collisionShape = nullptr;
  bool isSlowDown = false;
  bool isSlowDownFromCard = false;
  bool isBeingPushedBack = false;
  float pushedBackTimer = 0;
  bool isBeingKnockedBack = false;
  float knockedBackTimer = 0;
  bool isStunned = false;
  float stunnedTimer = 0;
  float stunnedTimeLimit = 0;
  int stackDamageNum = -1;
  bool isPoisonedBySatellite = false;
  float poisonFromSatelliteTimer = 0;
  int bombSlowCount = 0;  // slows counted from bomb hits while the bomb-slow card is in the set

  // Animation parameters ("Walk", "Attack", the "Die" trigger) for whatever draws the enemy.
  bool animWalk = false;
  bool animAttack = false;
  bool animDie = false;
  bool animatorEnabled = true;
  engine::Animator* animator = nullptr;  // the template's, when it has one

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void InitEnemy();
  // Lists the enemy in the battle's live enemies (GameManager::enemyList); it leaves the list when
  // it vanishes or is destroyed, in constant time.
  void Enlist();
  void Damage(float damage, ATTACK_ORIGIN origin);
  // Raises the stacking count by one up to the stacking card's value; returns the count.
  int StackDamageIncrease();
  void PoisonedBySatellite();
  void SlowDownEnemyFromCard();
  void FaceToTurret();
  void Die();

  void Idle();
  void Resume();
  void StartToAttack();
  void Attack();

  bool IsDead() const { return currentState == STATE::DIE; }

 private:
  void SlowDownEnemy();
  void StunEnemy();
  void KnockBackEnemy();
  void StunEnemyBySatellite();
  void BombSlowEnemy();
  void Stun(float duration);
  void LifeLeak(float amount);
  void ShowHealthBar();
  void PushBackStep(float dt);
  void KnockBackStep(float dt);
  void StunStep(float dt);
  void MoveBack(float dt);
  void DeadExplosion();
  void Delist();
  void Vanish();
  void MakeHealthBar();
  void ReturnHealthBar();
  bool barRoomMade = false;
  void FlipHealthBar();
  void ShowDamageNumber(float damage);
  // Sets the "Walk" and "Attack" parameters, telling the animator only of changes.
  void SetAnim(bool walk, bool attacking);

  engine::Routine PoisonRoutine();
  engine::Routine ExplosionRoutine();
  engine::Routine VanishRoutine();

  // The strike in progress: 0.15 s wind-up, the blow, 0.2 s recovery. Stepped by the enemy itself
  // (in scaled time, in every game state, like a waiting routine) to spare a routine per blow.
  enum class StrikePhase { NONE, WINDUP, RECOVER };
  void StrikeStep(float dt);
  StrikePhase strikePhase = StrikePhase::NONE;
  float strikeTimer = 0;
  float kindMoveSpeed = 0;  // the kind's walking speed, restored on Resume
  size_t listSlot = kUnlisted;  // place in GameManager::enemyList
};
