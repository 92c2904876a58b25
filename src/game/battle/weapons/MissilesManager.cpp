/*
 * Keeps one endless coroutine that waits, checks the battle and launches volleys until it is
 * stopped. The cooldown, missile count and double-shot chance are read anew in each cycle, so
 * changed lines take effect without restarting the routine. Missiles are spawned as children of
 * this object, which is how StopMissiles reaches those still in flight.
 */
#include "game/battle/weapons/MissilesManager.h"

#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleValues.h"
#include "game/core/Common.h"
#include "game/battle/weapons/MissileController.h"
#include "game/battle/weapons/WeaponValues.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"

namespace {
const std::string kDoubleShotCard = "MISSILE_DOUBLE_SHOT";

bool BattleRunning() {
  GameManager* gm = GameManager::instance;
  return gm && gm->currentState == GAME_STATE::PLAYING;
}
}  // namespace

void MissilesManager::StartMissiles() {
  GameManager* gm = GameManager::instance;
  if (!gm || gm->turretUnlockAlliesLevel < kAlliesTierForMissiles) return;
  // A second routine would overwrite the handle, and StopMissiles could then stop only the newer
  // one.
  if (IsRoutineRunning(missileCoroutine)) return;
  missileCoroutine = StartRoutine(VolleyRoutine());
}

void MissilesManager::StopMissiles() {
  scene().DestroyChildren(gameObject());
  StopRoutine(missileCoroutine);  // also clears the handle
}

// The line's growth above its start value is taken off the wait: start 10 and value 12 give 10 - 2
// = 8 seconds.
float MissilesManager::Cooldown() {
  GameManager* gm = GameManager::instance;
  float start = 0;
  if (gm && gm->configManager) {
    const auto& records = gm->configManager->turretConfig.SATELLITE;
    if (records.size() > static_cast<size_t>(kCooldownLine))
      start = static_cast<float>(records[static_cast<size_t>(kCooldownLine)].startValue);
  }
  const float value = BattleValues::SatelliteLine(kCooldownLine);
  return start - (value - start);
}

engine::Vector3 MissilesManager::GetRandomPointInSphere(engine::Vector3 center, float radius) {
  return center + engine::Random::InsideUnitSphere() * radius;
}

void MissilesManager::FireMissile() {
  // Checked for each missile, so a turret that falls in mid-volley gets no further launches while
  // the volley counts on.
  if (WeaponValues::TurretHP() <= 0) return;
  const engine::Vector3 turret = WeaponValues::TurretPosition();
  const engine::Vector3 target =
      GetRandomPointInSphere({turret.x, turret.y + 0.25f, turret.z}, WeaponValues::ReachRadius());
  // The same offset applies to each target, so a volley falls along parallel paths: target (1, 2)
  // and manager (3, 10) launch from (4, 12).
  const engine::Vector3 launch = transform()->position();
  engine::GameObject* object =
      scene().pool().Spawn(missilePrefab, {target.x + launch.x, target.y + launch.y, launch.z}, gameObject());
  if (!object) return;  // the template is missing; already logged
  auto* missile = object->GetComponent<MissileController>();
  if (!missile) {
    engine::Log::Error("MissilesManager: template '{}' has no MissileController", missilePrefab);
    scene().Destroy(object);
    return;
  }
  missile->SetTarget(target);
}

engine::Routine MissilesManager::Volley(int count) {
  for (int i = 0; i < count; ++i) {
    FireMissile();
    // Also waits after the last missile: a volley of 4 takes about 0.4 to 1 second.
    co_await engine::WaitForSeconds(engine::Random::Range(0.1f, 0.25f));
  }
}

engine::Routine MissilesManager::VolleyRoutine() {
  // One cycle after another, for as long as the battle lasts; the handle stays the same throughout.
  while (true) {
    co_await engine::WaitForSeconds(Cooldown());
    while (WeaponValues::TurretHP() <= 0 || !BattleRunning()) co_await engine::WaitForSeconds(1.0f);
    // Truncated, as a count of missiles; a broken line value fires none.
    const float line = BattleValues::SatelliteLine(6);
    // The upper bound keeps the cast within int range; a line of 3.7 gives 3 missiles.
    const int count = std::isfinite(line) && line > 0 ? static_cast<int>(std::fmin(line, 1e6f)) : 0;
    if (BattleValues::CardInSet(kDoubleShotCard) && Common::IsRate(BattleValues::CardValue(kDoubleShotCard))) {
      co_await Volley(count);
      co_await engine::WaitForSeconds(1.0f);
    }
    co_await Volley(count);
  }
}
