/*
 * Runs a fireball through laps and hits. StartFireball draws a new orbit and StartLap flies it as
 * a tween whose completion starts the next lap through FullLap. A valid contact deals damage and
 * starts Respawn, which calls Hide, waits, and calls Show, which leads back to StartFireball. The
 * enemyIsHit flag blocks further hits in between.
 */
#include "game/battle/weapons/Fireball.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/battle/BattleValues.h"
#include "game/battle/EnemyController.h"
#include "game/battle/weapons/WeaponValues.h"
#include "game/core/GameManager.h"

namespace {
const std::string kSatBossCard = "SAT_BOSS";
const std::string kSatTrailCard = "SAT_TRAIL";
const std::string kShowParameter = "Show";
}  // namespace

void Fireball::Update() { UpdatePoisonTrail(); }

void Fireball::UpdatePoisonTrail() {
  if (!poisonTrail) return;
  // Follows the renderer, which Hide switches off, so the trail cannot outlast the visible
  // fireball.
  const bool show = mRen && mRen->enabled() && BattleValues::CardInSet(kSatTrailCard);
  if (poisonTrail->activeSelf() != show) poisonTrail->SetActive(show);
}

void Fireball::SetChildrenActive(bool active) {
  for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(active);
}

// With the turret at the origin, majorAxis 2 and minorAxis 1, index 0 gives (2, 0.25) and index 90
// gives (0, 1.25).
engine::Vector3 Fireball::OrbitPoint(int index) const {
  const engine::Vector3 turret = WeaponValues::TurretPosition();
  const float theta = static_cast<float>(index) * std::numbers::pi_v<float> / 180.0f;
  return {turret.x + std::cos(theta) * majorAxis, turret.y + kOrbitLift + std::sin(theta) * minorAxis, turret.z};
}

void Fireball::StartFireball() {
  if (mRen) mRen->SetEnabled(true);
  if (mCol) mCol->SetEnabled(true);
  if (animator) animator->SetBool(kShowParameter, true);
  scene().tweens().KillTarget(gameObject());
  orbitTween.reset();
  enemyIsHit = false;
  const float r = WeaponValues::ReachRadius();
  duration = engine::Random::Range(5.0f, 7.0f);
  // The axes are drawn independently, so an orbit may be wider than tall or the reverse.
  majorAxis = engine::Random::Range(0.8f, r);
  minorAxis = engine::Random::Range(0.7f, r);
  StartLap(engine::Random::Range(0, kOrbitPoints));
}

void Fireball::StartLap(int startIndex) {
  // The clamp leaves at least one point in the lap, which the front() call below relies on.
  const int s = std::clamp(startIndex, 0, kOrbitPoints - 1);
  if (orbitTween) orbitTween->Kill();
  // The points are taken from the turret as it stands now, so a moved turret is followed lap by lap.
  lapPoints.clear();
  for (int i = s; i < kOrbitPoints; ++i) lapPoints.push_back(OrbitPoint(i));
  transform()->SetPosition(lapPoints.front());
  if (mCol) mCol->ResetSweep();
  // A partial lap keeps the pace of a full one: with duration 6 and start 90, 270 of 360 points
  // remain and take 4.5 seconds.
  const float seconds = duration * static_cast<float>(kOrbitPoints - s) / kOrbitPoints;
  orbitTween = scene().tweens().Path(transform(), lapPoints, seconds);
  orbitTween->SetEase(engine::Ease::Linear)->OnComplete([this] { FullLap(); });
}

void Fireball::FullLap() { StartLap(0); }

void Fireball::OnTriggerEnter(engine::Collider2D& other) {
  engine::GameObject* object = other.gameObject();
  if (!object || object->tag != EnemyController::kEnemyTag) return;
  GameManager* gm = GameManager::instance;
  if (gm && (gm->currentState == GAME_STATE::GAME_OVER || gm->currentState == GAME_STATE::PAUSING)) return;
  auto* enemy = object->GetComponentInParent<EnemyController>();
  if (!enemy || enemyIsHit) return;

  float damage = BattleValues::SatelliteLine(1);
  if (BattleValues::CardInSet(kSatBossCard)) {
    // While a boss lives the fireballs pass through everything else.
    if (gm && gm->isBossAlive && !enemy->isBoss) return;
    if (enemy->isBoss) damage *= BattleValues::CardValue(kSatBossCard);
  }
  // Contact with a dead enemy returns before the flag is set, so it does not use up the fireball.
  if (enemy->HP <= 0) return;

  // Set before the damage and cleared again in Show, so one appearance of the fireball damages a
  // single enemy.
  enemyIsHit = true;
  enemy->Damage(damage, ATTACK_ORIGIN::SATELLITE);
  if (!projectileFx.empty()) scene().pool().Spawn(projectileFx, transform()->position());
  StartRoutine(Respawn());
}

engine::Routine Fireball::Respawn() {
  Hide();
  co_await engine::WaitForSeconds(kHiddenSeconds);
  Show();
}

void Fireball::Hide() {
  // The orbit keeps running unseen, so the fireball comes back from somewhere along it.
  if (animator) animator->SetBool(kShowParameter, false);
  if (mRen) mRen->SetEnabled(false);
  if (mCol) mCol->SetEnabled(false);
  SetChildrenActive(false);
}

void Fireball::Show() {
  if (animator) animator->SetBool(kShowParameter, true);
  enemyIsHit = false;
  if (mRen) mRen->SetEnabled(true);
  if (mCol) mCol->SetEnabled(true);
  SetChildrenActive(true);
  // The trail child follows its card at once rather than flashing on for the rest of the frame.
  UpdatePoisonTrail();
  // Replaces the orbit that ran on while hidden with newly drawn axes, lap time and start point.
  StartFireball();
}
