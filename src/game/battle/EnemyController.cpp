/*
 * Runs an enemy's life from InitEnemy to its return to the pool. InitEnemy derives the stats from
 * kind and wave; Update then steps the states, walking until in range and attacking from there,
 * unless a push-back, knock-back or stun holds the enemy. Damage takes the hits and leads to Die,
 * which pays out and starts the delayed Vanish. The states share moveSpeed: stuns and idling zero
 * it, slows multiply it, and Resume rebuilds it from kindMoveSpeed and the slow flags. The enemy
 * must stand at its starting place before InitEnemy, which fixes the walking direction.
 */
#include "game/battle/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/battle/BattleValues.h"
#include "game/core/Common.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/EnemyProjectile.h"
#include "game/battle/SortingLayerBaseOnYAxis.h"
#include "game/battle/TurretController.h"
#include "game/cards/CardsData.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"
#include "game/core/Numbers.h"
#include "game/core/ResearchValues.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialController.h"

namespace {

// World units per second for each point of moveSpeed: at moveSpeed 10 and a 0.02 s frame, one step
// is 10 * 0.02 * 0.05 = 0.01 units.
constexpr float kWalkFactor = 0.05f;
constexpr float kMoveBackFactor = 0.75f;  // fifteen walking steps, away from the turret
// Both limits are read against the same timer, so a push-back stands for the first 0.8 s and moves
// only from 0.8 s to 1.0 s.
constexpr float kPushBackStand = 0.8f;
constexpr float kPushBackEnd = 1.0f;
constexpr float kEnemyShotSpeed = 0.035f;
constexpr float kDamageNumberHeight = 0.25f;
constexpr float kStrikeWindup = 0.15f;
constexpr float kStrikeRecover = 0.2f;

// The slow card as the crowd reads it: looked up once a frame, not once per enemy. Keyed by the
// frame, the clock and the card collection, so a new scene never reads an old one's values.
struct SlowCardCache {
  long frame = -1;
  double time = -1;
  const CardsData* cards = nullptr;
  bool inSet = false;
  float value = 0;
};
SlowCardCache slowCard;

const SlowCardCache& SlowCard() {
  // One mismatch reloads the whole entry, so the first enemy to ask in a frame pays for the
  // lookups and the others read the stored result.
  if (slowCard.frame != engine::Time::frameCount || slowCard.time != engine::Time::time ||
      slowCard.cards != CardsData::instance) {
    slowCard.frame = engine::Time::frameCount;
    slowCard.time = engine::Time::time;
    slowCard.cards = CardsData::instance;
    slowCard.inSet = BattleValues::CardInSet("SLOW");
    slowCard.value = slowCard.inSet ? BattleValues::CardValue("SLOW") : 0.0f;
  }
  return slowCard;
}

TurretController* Turret() { return GameManager::instance ? GameManager::instance->turretController : nullptr; }

// Falls back to a default vector without a turret, so callers can calculate with the result
// unchecked.
engine::Vector3 TurretPosition() {
  TurretController* turret = Turret();
  return turret ? turret->transform()->position() : engine::Vector3{};
}

// Enemy ids index the configured list directly. Null covers a missing GameManager or configuration
// as well as an id out of range, so a non-null result lets InitEnemy use gm and its configManager
// without testing them again.
const Enemy* KindOf(int enemyID) {
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->configManager) return nullptr;
  const auto& list = gm->configManager->enemyConfig.enemyList;
  if (enemyID < 0 || enemyID >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(enemyID)];
}

// value compounded waves times by rate, step by step as the stats grow wave after wave.
float Grown(float value, float rate, int waves) {
  // 100 at a rate of 0.1 over two waves goes 100, 110, 121; wave 0 leaves the value as it is.
  for (int i = 0; i < waves; ++i) value = value + rate * value;
  return value;
}

}  // namespace

void EnemyController::Awake() {
  // A reference that is already set is kept; only an empty one is looked up.
  if (!collisionShape) collisionShape = gameObject()->GetComponent<engine::CircleCollider2D>();
  if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
}

// The wave's list holds live enemies only, so the wave end and the weapons never see a freed or a
// pooled one.
void EnemyController::OnDestroy() { Delist(); }

void EnemyController::Enlist() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Taken before the push, so it is the index the new entry gets. Nothing looks for an existing
  // entry, so enlist once per life.
  listSlot = gm->enemyList.size();
  gm->enemyList.push_back(gameObject());
}

void EnemyController::Delist() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  auto& list = gm->enemyList;
  // The slot is only a hint and is checked against the list before use. kUnlisted is the largest
  // size_t, so it fails the size test and leads to the search as well.
  size_t at = listSlot;
  listSlot = kUnlisted;
  if (at >= list.size() || list[at] != gameObject()) {
    // Listed by hand, or the list was cleared and refilled since: look for it.
    auto it = std::find(list.begin(), list.end(), gameObject());
    if (it == list.end()) return;
    at = static_cast<size_t>(it - list.begin());
  }
  // The last entry fills the gap, so the list's order is not kept. When B leaves A, B, C, D the
  // list becomes A, D, C, and D has to learn its new slot, 1.
  list[at] = list.back();
  list.pop_back();
  // If the leaving enemy was itself the last entry, at now equals the size and nothing has moved.
  if (at < list.size())
    if (auto* moved = list[at]->GetComponent<EnemyController>()) moved->listSlot = at;
}

void EnemyController::SetAnim(bool walk, bool attacking) {
  if (walk != animWalk) {
    animWalk = walk;
    if (animator) animator->SetBool("Walk", walk);
  }
  if (attacking != animAttack) {
    animAttack = attacking;
    if (animator) animator->SetBool("Attack", attacking);
  }
}

void EnemyController::InitEnemy() {
  GameManager* gm = GameManager::instance;
  const int w = gm && gm->enemyGenerator ? gm->enemyGenerator->currentWave : 0;
  const Enemy* kind = KindOf(enemyID);
  if (!kind) {
    engine::Log::Error("enemy '{}' has kind {} which the enemy configuration does not define", gameObject()->name,
                       enemyID);
    scene().Destroy(gameObject());
    return;
  }
  const EnemyCommonConfig& growth = gm->configManager->enemyCommonConfig;

  // HP_Init keeps the full value, which the health bar's fraction and the death explosion's damage
  // are based on.
  HP = HP_Init = Grown(kind->hp, growth.waveUpHP, w);
  // kindMoveSpeed is left alone by stuns and slows, so Resume has an unmodified speed to start
  // from.
  kindMoveSpeed = moveSpeed = kind->moveSpeed;
  nextFire = kind->atkSpeed > 0 ? 1.0 / kind->atkSpeed : 0.0;
  attack = attackOriginal = Grown(kind->atk, growth.waveUpAtk, w);
  attackRange = currentType == TYPE::RANGE ? Numbers::RangeToWorld(kind->atkRange) : gm->enemyAttackRange;
  // At least 1, so a configured 0 cannot cause a division by zero. The integer division drops the
  // remainder: at wave 7 with a step of 3, the raise counts 7 / 3 = 2 times.
  const int coinStep = std::max(1, growth.waveCountForUpCoin);
  baseKillCoin = kind->baseKillCoin + (w / coinStep) * growth.waveUpCoin;
  killGold = kind->killGold;
  killGoldRate = kind->killGoldRate;

  if (isBoss) {
    gm->isBossAlive = true;
    if (gm->enemyGenerator) gm->enemyGenerator->bossAppeared.Emit();
  }

  // A reused enemy: nothing of its last life stays (its routines ended and its tweens were killed
  // when it left the field).
  stackDamageNum = -1;
  isSlowDown = isSlowDownFromCard = false;
  isBeingPushedBack = isBeingKnockedBack = isStunned = false;
  pushedBackTimer = knockedBackTimer = stunnedTimer = stunnedTimeLimit = 0;
  bombSlowCount = 0;
  isPoisonedBySatellite = false;
  poisonFromSatelliteTimer = 0;
  if (poisonFx) poisonFx->SetActive(false);
  strikePhase = StrikePhase::NONE;
  strikeTimer = 0;
  if (collisionShape) collisionShape->SetEnabled(true);
  currentState = STATE::MOVE;
  animDie = false;
  // Cleared so that the SetAnim call below sees a change: a walk flag left true by the last life
  // would keep "Walk" from reaching the animator.
  animWalk = animAttack = false;
  animatorEnabled = true;
  if (animator) {
    animator->Rewind();
    animator->SetEnabled(true);
    animator->SetBool("Die", false);
  }
  SetAnim(true, false);

  const engine::Vector3 toTurret = TurretPosition() - transform()->position();
  const float length = toTurret.Magnitude();
  // Worked out once, which keeps the path straight. An enemy practically on the turret gets no
  // direction, since dividing by a length near zero gives a useless one.
  moveDir = length < 0.00001f ? engine::Vector3{} : toTurret / length;

  engine::Vector3& scale = transform()->localScale;
  // The last life may have left x negative from facing left. The absolute value makes
  // originalScaleX a plain size to which FaceToTurret gives the sign.
  scale = {std::fabs(scale.x), std::fabs(scale.y), 0};
  originalScaleX = scale.x;
  FaceToTurret();

  ReturnHealthBar();
  // Room for a bar among the children, made once while the enemy is new: the bar of a first hit
  // then moves in without the child list growing in the middle of a battle.
  if (!barRoomMade) {
    barRoomMade = true;
    MakeHealthBar();
    ReturnHealthBar();
  }
}

// Bars come from the pool at an enemy's first hit and go back when it dies, so a battle needs as
// many bars as enemies are hurt at once, and a steady one builds none.
void EnemyController::MakeHealthBar() {
  healthBar = scene().pool().Spawn(kHealthBarTemplate, transform()->TransformPoint(healthBarOffset), gameObject());
  if (!healthBar) return;
  healthBar->transform()->localPosition = healthBarOffset;
  engine::GameObject* fill = healthBar->Find("Fill");
  // Without a "Fill" child this stays null, and the bar is shown without draining.
  healthBarFill = fill ? fill->transform() : nullptr;
  // A reused bar may still have the width its last owner left it with.
  if (healthBarFill) healthBarFill->localScale.x = 1;
  FlipHealthBar();
}

void EnemyController::ReturnHealthBar() {
  if (!healthBar) return;
  // The members are cleared before the bar goes back, so this enemy cannot rescale a bar that
  // another one has taken over.
  engine::GameObject* bar = healthBar;
  healthBar = nullptr;
  healthBarFill = nullptr;
  scene().pool().Despawn(bar);
  // Off the enemy, so the bar outlives it if the enemy is destroyed rather than pooled.
  bar->transform()->SetParent(nullptr);
}

// Unmirrored under a mirrored enemy, so the bar drains towards the left either way.
void EnemyController::FlipHealthBar() {
  // The two negative scales cancel out. healthBar must be set here; MakeHealthBar calls this only
  // after its null check.
  healthBar->transform()->localScale = transform()->localScale.x < 0 ? engine::Vector3{-1, 1, 1} : engine::Vector3{1, 1, 1};
}

void EnemyController::FaceToTurret() {
  const float s = originalScaleX;
  // With the turret at x 0, an enemy at x 3 gets -s and one at x -3 gets s.
  const bool turretOnRight = TurretPosition().x >= transform()->position().x;
  transform()->localScale = turretOnRight ? engine::Vector3{s, s, 0} : engine::Vector3{-s, s, 0};
}

void EnemyController::Update() {
  // Stepped ahead of the state checks, so a wind-up already begun still ends in its blow when the
  // code below returns early or idles the enemy.
  if (strikePhase != StrikePhase::NONE) StrikeStep(engine::Time::deltaTime);
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  const GAME_STATE g = gm->currentState;
  if (g == GAME_STATE::HOME_MENU) return;
  if (g == GAME_STATE::WIN || g == GAME_STATE::PAUSING) {
    Idle();
    return;
  }
  // Unlike the states above this does not return: the switch still runs, but a living enemy stays
  // idle because only PLAYING resumes it.
  if (g == GAME_STATE::GAME_OVER) Idle();

  SlowDownEnemyFromCard();
  const float dt = engine::Time::deltaTime;

  switch (currentState) {
    case STATE::MOVE:
      // The order sets the precedence. A stun's timer stands still while a push-back or knock-back
      // runs, so the stun goes on after it.
      if (isBeingPushedBack) {
        PushBackStep(dt);
      } else if (isBeingKnockedBack) {
        KnockBackStep(dt);
      } else if (isStunned) {
        StunStep(dt);
      } else {
        engine::Transform* t = transform();
        const engine::Vector3 position = t->position() + moveDir * (moveSpeed * dt * kWalkFactor);
        t->SetPosition(position);
        // Tested with the position after the step; the attack itself begins in a later frame,
        // through the ATTACK case.
        if (engine::Vector3::Distance(position, TurretPosition()) <= attackRange) currentState = STATE::ATTACK;
      }
      break;
    case STATE::ATTACK:
      if (isBeingPushedBack || isBeingKnockedBack) {
        // The recoil may carry the enemy out of range, so it returns to MOVE, whose walking step
        // tests the distance again. The first recoil step is taken at once rather than a frame
        // later.
        currentState = STATE::MOVE;
        if (isBeingPushedBack)
          PushBackStep(dt);
        else
          KnockBackStep(dt);
      } else if (isStunned) {
        StunStep(dt);
      } else if (engine::Time::time >= nextFire) {
        StartToAttack();
      }
      break;
    case STATE::IDLE:
      // Resume leads to MOVE whatever was interrupted. An enemy that was attacking finds itself in
      // range on its next walking step and goes back to ATTACK.
      if (g == GAME_STATE::PLAYING) Resume();
      break;
    case STATE::DIE:
      break;
  }
}

void EnemyController::MoveBack(float dt) {
  SetAnim(true, animAttack);
  engine::Transform* t = transform();
  // Backing along the approach line means the later walk needs no new direction. The distance
  // depends on the current moveSpeed: a slow that halves the walk halves this too.
  t->SetPosition(t->position() - moveDir * (moveSpeed * dt * kMoveBackFactor));
}

void EnemyController::PushBackStep(float dt) {
  pushedBackTimer += dt;
  if (pushedBackTimer < kPushBackStand) {
    SetAnim(false, animAttack);
  } else if (pushedBackTimer < kPushBackEnd) {
    MoveBack(dt);
  } else {
    pushedBackTimer = 0;
    isBeingPushedBack = false;
  }
}

void EnemyController::KnockBackStep(float dt) {
  knockedBackTimer += dt;
  if (knockedBackTimer < knockBackTimeLimit) {
    MoveBack(dt);
  } else {
    knockedBackTimer = 0;
    isBeingKnockedBack = false;
  }
}

void EnemyController::StunStep(float dt) {
  stunnedTimer += dt;
  if (stunnedTimer >= stunnedTimeLimit) {
    isStunned = false;
    stunnedTimer = 0;
    // Stun has set moveSpeed to 0, so clearing the flag alone would leave the enemy standing.
    Resume();
  }
}

void EnemyController::Idle() {
  // A dead enemy stays dead: pausing or losing must not hand it back to the walking states.
  if (currentState == STATE::DIE) return;
  moveSpeed = 0;
  currentState = STATE::IDLE;
  SetAnim(false, false);
}

void EnemyController::Resume() {
  if (currentState == STATE::DIE) return;
  currentState = STATE::MOVE;
  // Rebuilt from the kind's speed, because a speed of 0 cannot be multiplied back up. The slows
  // compound: speed 10 under two bomb slows of 0.2 becomes 10 * 0.8 * 0.8 = 6.4.
  moveSpeed = kindMoveSpeed;
  if (isSlowDown) moveSpeed *= 1 - BattleValues::AttackLine(16);
  if (isSlowDownFromCard && BattleValues::CardInSet("SLOW")) moveSpeed *= 1 - BattleValues::CardValue("SLOW");
  if (bombSlowCount > 0) {
    const float bombSlow = BattleValues::CardValue("BOMB_SLOW");
    for (int i = 0; i < bombSlowCount; ++i) moveSpeed *= 1 - bombSlow;
  }
  SetAnim(true, false);
}

void EnemyController::StartToAttack() {
  // Counted from the start of this strike, so the wind-up and recovery run within the interval
  // instead of lengthening it.
  nextFire = engine::Time::time + attackSpeed;
  // A strike still in progress is dropped for the new one.
  SetAnim(animWalk, true);
  strikePhase = StrikePhase::WINDUP;
  strikeTimer = 0;
}

void EnemyController::StrikeStep(float dt) {
  strikeTimer += dt;
  if (strikePhase == StrikePhase::WINDUP && strikeTimer >= kStrikeWindup) {
    // The phase moves on before the blow, because Attack can reflect damage that kills this enemy.
    // Die then sets NONE, and writing RECOVER afterwards would undo that.
    strikePhase = StrikePhase::RECOVER;
    strikeTimer = 0;
    Attack();
  } else if (strikePhase == StrikePhase::RECOVER && strikeTimer >= kStrikeRecover) {
    strikePhase = StrikePhase::NONE;
    SetAnim(false, false);
  }
}

void EnemyController::Attack() {
  // Worked out from attackOriginal at each blow, so reductions do not pile up and a zeroed blow
  // does not last. With attackOriginal 100 and HealthLine(2) at 0.2, the blow is 100 - 20 = 80.
  if (Common::IsRate(BattleValues::HealthLine(3)))
    attack = 0;
  else
    attack = attackOriginal - attackOriginal * BattleValues::HealthLine(2);

  if (Common::IsRate(BattleValues::HealthLine(4))) {
    // Taken from the reduced attack: 80 with HealthLine(5) at 0.1 returns 8, and a blow zeroed
    // above returns nothing.
    const float returned = attack * BattleValues::HealthLine(5);
    if (returned > 0) Damage(returned, ATTACK_ORIGIN::REFLECT);
  }

  const engine::Vector3 turretPosition = TurretPosition();
  if (currentType == TYPE::RANGE) {
    const engine::Vector3 from = transform()->TransformPoint(firePosOffset);
    const engine::Vector3 direction = (turretPosition - from).Normalized();
    if (engine::GameObject* shot = scene().pool().Spawn(enemyProjectile, from)) {
      // atan2 gives radians and the factor turns them into degrees: a shot flying straight up,
      // direction (0, 1), is rotated by 90.
      shot->transform()->SetRotation(std::atan2(direction.y, direction.x) * 180.0f / 3.14159265f);
      if (auto* projectile = shot->GetComponent<EnemyProjectile>())
        projectile->Initial(direction, kEnemyShotSpeed, attack);
    }
  } else if (TurretController* turret = Turret()) {
    turret->Damage(attack);
  }

  if (AudioManager::instance) AudioManager::instance->MediumImpact();
  if (engine::Random::Range(0, 10) == 5) AudioManager::Play(&AudioManager::swordAtkSfx);
}

void EnemyController::ShowDamageNumber(float damage) {
  EnemyGenerator* generator = GameManager::instance ? GameManager::instance->enemyGenerator : nullptr;
  if (!generator || generator->damageShown.ListenerCount() == 0) return;  // nothing shows it: skip formatting
  const std::string text =
      NumberFormat::FormatFloat(damage, Quorvik::GlobalVars::HasDigitsAfterDecimal(damage) ? "f2" : "f0");
  generator->damageShown.Emit(text, FloatingTextKind::ATTACK,
                              transform()->position() + engine::Vector3{0, kDamageNumberHeight, 0});
}

void EnemyController::Damage(float damage, ATTACK_ORIGIN origin) {
  // Keeps a dead enemy from dying and paying out a second time, and lets chains of death
  // explosions come to an end.
  if (currentState == STATE::DIE) return;
  ShowDamageNumber(damage);

  if (origin == ATTACK_ORIGIN::TURRET && !isBoss && BattleValues::AttackTier() >= 9 &&
      Common::IsRate(BattleValues::AttackLine(18))) {
    // Leaked before HP is cleared, as the remaining health is the amount the turret is credited
    // with.
    LifeLeak(HP);
    HP = 0;
    Die();
    if (GameManager::instance && GameManager::instance->enemyGenerator)
      GameManager::instance->enemyGenerator->effectShown.Emit(engine::Localization::Get("DEAD_HIT_LABEL"),
                                                              FloatingTextKind::DEAD_HIT, transform()->position());
    return;
  }

  // Damage equal to the remaining health kills: 50 HP hit for 50 takes the other branch. Only
  // survivors get the side effects below, and origins that reach the default case cost health
  // alone.
  if (HP - damage > 0) {
    HP -= damage;
    switch (origin) {
      case ATTACK_ORIGIN::TURRET:
        SlowDownEnemy();
        StunEnemy();
        KnockBackEnemy();
        LifeLeak(damage);
        break;
      case ATTACK_ORIGIN::SATELLITE:
        StunEnemyBySatellite();
        break;
      case ATTACK_ORIGIN::REVIVE:
      case ATTACK_ORIGIN::SHIELD_EXPLOSION:
        isBeingPushedBack = true;
        // A further hit restarts the push-back from its standing part instead of adding to it.
        pushedBackTimer = 0;
        break;
      case ATTACK_ORIGIN::BOMB:
        // A land bomb stuns like every satellite weapon, and its card slows what it hits once the
        // stun ends.
        StunEnemyBySatellite();
        BombSlowEnemy();
        break;
      default:
        break;
    }
    ShowHealthBar();
  } else {
    // Only the health really taken counts: a hit of 100 on an enemy with 30 HP leaks from 30.
    if (origin == ATTACK_ORIGIN::TURRET) LifeLeak(HP);
    HP = 0;
    Die();
  }
}

void EnemyController::ShowHealthBar() {
  if (!healthBar) MakeHealthBar();
  if (!healthBar) return;
  healthBar->SetActive(true);
  if (healthBarFill) {
    // 90 HP lost out of 120 leaves 30 / 120 = 0.25 of the bar. The test avoids a division by zero
    // for a kind without health.
    const float fraction = HP_Init > 0 ? HP / HP_Init : 0.0f;
    healthBarFill->localScale.x = fraction;
  }
}

void EnemyController::LifeLeak(float amount) {
  const float leak = BattleValues::HealthLine(6);
  if (leak <= 0) return;
  if (TurretController* turret = Turret()) {
    turret->FillHP(leak * amount);
    turret->CreateLifeStealEffect();
  }
}

void EnemyController::SlowDownEnemy() {
  if (isSlowDown) return;
  isSlowDown = true;
  if (BattleValues::AttackTier() >= 2 && Common::IsRate(BattleValues::AttackLine(15)))
    moveSpeed *= 1 - BattleValues::AttackLine(16);
}

void EnemyController::Stun(float duration) {
  moveSpeed = 0;
  SetAnim(false, false);
  // A new stun replaces the running one, even a longer one: a 1 s stun during a 3 s stun leaves 1
  // s.
  stunnedTimer = 0;
  isStunned = true;
  stunnedTimeLimit = duration;
}

void EnemyController::StunEnemy() {
  if (Common::IsRate(BattleValues::AttackLine(13))) Stun(BattleValues::AttackLine(14));
}

void EnemyController::KnockBackEnemy() {
  if (Common::IsRate(BattleValues::AttackLine(17))) {
    isBeingKnockedBack = true;
    knockedBackTimer = 0;
  }
}

void EnemyController::StunEnemyBySatellite() { Stun(BattleValues::SatelliteLine(2)); }

void EnemyController::BombSlowEnemy() {
  if (!BattleValues::CardInSet("BOMB_SLOW")) return;
  // Counted as well as applied: the stun of the same bomb hit has already set moveSpeed to 0, so
  // the multiplication below changes nothing then, and Resume applies the slow from this count.
  ++bombSlowCount;
  moveSpeed *= 1 - BattleValues::CardValue("BOMB_SLOW");
}

void EnemyController::SlowDownEnemyFromCard() {
  if (isSlowDownFromCard) return;
  const SlowCardCache& card = SlowCard();
  if (!card.inSet) return;
  TurretController* turret = Turret();
  if (!turret || !turret->IsEnemyInsideSlowDownSphere(transform()->position())) return;
  // Cleared only in InitEnemy, so the slow is applied once per life, is not multiplied again each
  // frame, and stays when the enemy leaves the sphere.
  isSlowDownFromCard = true;
  moveSpeed *= 1 - card.value;
}

int EnemyController::StackDamageIncrease() {
  // The count starts at -1, so the first call gives 0: with a card value of 3, successive calls
  // return 0, 1, 2, 3, 3.
  if (static_cast<float>(stackDamageNum) < BattleValues::CardValue("STACK_DAMAGE")) ++stackDamageNum;
  return stackDamageNum;
}

void EnemyController::PoisonedBySatellite() {
  // A poison already running is neither restarted nor extended.
  if (isPoisonedBySatellite || currentState == STATE::DIE) return;
  if (!poisonFx && !poisonFxTemplate.empty()) {
    poisonFx = scene().pool().Instantiate(poisonFxTemplate, transform()->position(), gameObject());
    if (poisonFx) {
      poisonFx->transform()->localPosition = {};
      poisonFx->transform()->localScale = {partScale, partScale, 1};
      if (auto* sorting = gameObject()->GetComponent<SortingLayerBaseOnYAxis>())
        if (auto* sprite = poisonFx->GetComponent<engine::SpriteRenderer>()) sorting->Track(sprite);
    }
  }
  if (poisonFx) poisonFx->SetActive(true);
  poisonFromSatelliteTimer = 0;
  // Set before the routine starts, since its loop runs only while this is true.
  isPoisonedBySatellite = true;
  StartRoutine(PoisonRoutine());
}

engine::Routine EnemyController::PoisonRoutine() {
  while (isPoisonedBySatellite) {
    // At most four hits: the timer goes to 1, 2 and 3 with a wait of about a second after each,
    // then the fourth hit makes it 4, skips the wait and falls through to the reset below. If the
    // card leaves the set meanwhile, the next pass ends the poison early.
    if (BattleValues::CardInSet("SAT_TRAIL") && poisonFromSatelliteTimer <= 4) {
      poisonFromSatelliteTimer += 1;
      Damage(BattleValues::CardValue("SAT_TRAIL") * BattleValues::SatelliteLine(1), ATTACK_ORIGIN::SATELLITE_POISON);
      if (poisonFromSatelliteTimer < 4) {
        co_await engine::WaitForSeconds(1.0f);
        co_await engine::NextFrame();
        continue;
      }
    }
    if (poisonFx) poisonFx->SetActive(false);
    poisonFromSatelliteTimer = 0;
    isPoisonedBySatellite = false;
  }
}

void EnemyController::Die() {
  GameManager* gm = GameManager::instance;
  // Set first, so a hit that arrives during the rest of Die, such as one from a neighbour's
  // explosion, is turned away by Damage.
  currentState = STATE::DIE;
  strikePhase = StrikePhase::NONE;
  if (collisionShape) collisionShape->SetEnabled(false);
  if (!gm) return;
  if (isBoss) gm->isBossAlive = false;

  if (engine::Random::Range(0, 10) == 5) AudioManager::Play(&AudioManager::enemyDeathSfx);

  gm->currentKilledEnemy += 1;
  if (gm->currentKilledEnemy == 3 && TutorialController::tutorialStepReached == 1 && TutorialController::instance)
    TutorialController::instance->CallTutorialStep(1, 0);

  if (isBoss) {
    gm->currentKilledBoss += 1;
    const float bossBonus = BattleValues::CoinLine(3);
    if (bossBonus > 0) {
      const int amount = Numbers::WholeIn(bossBonus, 0, std::numeric_limits<int>::max());
      gm->GenerateBonus(amount, "Boss Killed Bonus: +" + NumberFormat::Amount(amount), GiftItem::TYPE::GOLD);
    }
    if (gm->enemyGenerator) gm->enemyGenerator->bossKilled.Emit();
  }
  // The kill bonuses come every 50 and 100 kills: their label is written into a kept buffer.
  static const std::string kCoinPer50Kill = "COIN_PER_50_KILL";  // built once: it is too long to be a short string
  static std::string killBonusLabel;
  // Returns a reference to the shared buffer, so the text holds only until the next call.
  auto killBonus = [&](int amount) -> const std::string& {
    killBonusLabel.assign("Enemies Killed Bonus: +");
    killBonusLabel += NumberFormat::Amount(amount);
    return killBonusLabel;
  };
  // The 100th kill also passes the test for 50 below, so it can bring both gold and coins.
  if (gm->currentKilledEnemy % 100 == 0 && BattleValues::CoinLine(2) > 0) {
    const int amount = Numbers::WholeIn(BattleValues::CoinLine(2), 0, std::numeric_limits<int>::max());
    gm->GenerateBonus(amount, killBonus(amount), GiftItem::TYPE::GOLD);
  }
  if (gm->currentKilledEnemy % 50 == 0) {
    const int amount = Numbers::WholeIn(ResearchValues::Get(kCoinPer50Kill, 0), 0, std::numeric_limits<int>::max());
    if (amount > 0) gm->GenerateBonus(amount, killBonus(amount), GiftItem::TYPE::COIN);
  }

  // Raised before the progress is worked out, so the event includes this kill: 5 of 20 reports
  // 0.25. The wave is reported one higher than its index, 4 as 5.
  gm->currentKilledEnemyInWave += 1;
  if (gm->enemyGenerator) {
    EnemyGenerator& generator = *gm->enemyGenerator;
    const float progress = generator.enemyInWave > 0
                               ? static_cast<float>(gm->currentKilledEnemyInWave) / static_cast<float>(generator.enemyInWave)
                               : 0.0f;
    generator.waveProgress.Emit(generator.currentWave + 1, progress);
  }

  if (BattleValues::AttackTier() >= 10 && Common::IsRate(BattleValues::AttackLine(19))) DeadExplosion();

  const engine::Vector3 position = transform()->position();
  if (!bloodFx.empty()) scene().pool().Spawn(bloodFx, position);
  animDie = true;
  if (animator) animator->SetTrigger("Die");
  SetAnim(false, false);
  ReturnHealthBar();

  // The gold comes whole or not at all, by a roll against killGoldRate; the coins are handed over
  // either way.
  const int gold = engine::Random::Value() <= killGoldRate ? killGold : 0;
  gm->GenGift(baseKillCoin, gold, position);

  // The body stays for kVanishDelay, longer than the default explosionDuration. Until Vanish it
  // also remains in enemyList, where IsDead tells it apart.
  StartRoutine(VanishRoutine());
}

engine::Routine EnemyController::VanishRoutine() {
  co_await engine::WaitForSeconds(kVanishDelay);
  Vanish();
}

// Back to the pool for a later wave (destroyed when it did not come from the pool).
void EnemyController::Vanish() {
  Delist();
  scene().pool().Despawn(gameObject());
}

void EnemyController::DeadExplosion() {
  float radius = kDeadExplosionRadius;
  // The card adds a share of the base radius: a value of 0.5 gives about 0.486 + 0.243 = 0.729.
  if (BattleValues::CardInSet("DEAD_EXPLODE")) radius += BattleValues::CardValue("DEAD_EXPLODE") * kDeadExplosionRadius;
  // Based on the full health, because HP is already 0 by the time Die gets here.
  const float damage = HP_Init * BattleValues::AttackLine(20);
  // A fresh list: a neighbour killed here may explode in turn and query again.
  const std::vector<engine::Collider2D*> hits = scene().physics().OverlapCircleAll(
      transform()->position().xy(), radius, engine::Physics2D::LayerMask({kEnemyLayer}));
  // Ids are kept instead of pointers, because each hit below can set off further deaths and
  // explosions; an object gone by its turn is then not found and is skipped.
  std::vector<uint64_t> ids;
  ids.reserve(hits.size());
  for (engine::Collider2D* c : hits)
    if (c->gameObject() != gameObject()) ids.push_back(c->gameObject()->id());
  for (uint64_t id : ids) {
    engine::GameObject* other = scene().FindById(id);
    if (!other) continue;
    if (auto* enemy = other->GetComponent<EnemyController>()) enemy->Damage(damage, ATTACK_ORIGIN::DEAD_EXPLOSION);
  }
  StartRoutine(ExplosionRoutine());
}

engine::Routine EnemyController::ExplosionRoutine() {
  // The animator is stopped so that it cannot overwrite the part positions the tweens are setting.
  animatorEnabled = false;
  if (animator) animator->SetEnabled(false);
  if (!explosionFx.empty()) scene().pool().Spawn(explosionFx, transform()->position());
  std::vector<engine::TweenPtr> tweens;
  for (engine::GameObject* part : bodyParts) {
    if (!part) continue;
    engine::Transform* t = part->transform();
    const engine::Vector3 from = t->position();
    const float a = engine::Random::Range(explosionDistanceMin, explosionDistanceMax);
    const float b = engine::Random::Range(explosionDistanceMin, explosionDistanceMax);
    auto tween = scene().tweens().Move(t, {from.x + a, from.y + b, from.z + 1}, explosionDuration);
    tween->SetEase(engine::Ease::InOutCubic);
    tweens.push_back(tween);
  }
  co_await engine::WaitForSeconds(explosionDuration);
  // Ends whatever is left of each tween, so none goes on moving the parts afterwards.
  for (auto& tween : tweens) tween->Kill();
}
