#include "game/battle/weapons/WeaponValues.h"

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "game/battle/BattleValues.h"
#include "game/battle/TurretController.h"
#include "game/core/GameManager.h"

float WeaponValues::ReachRadius() { return ToWorldRadius(BattleValues::AttackLine(1)); }

TurretController* WeaponValues::Turret() {
  GameManager* gm = GameManager::instance;
  return gm ? gm->turretController : nullptr;
}

engine::Vector3 WeaponValues::TurretPosition() {
  TurretController* turret = Turret();
  return turret ? turret->transform()->position() : engine::Vector3{};
}

float WeaponValues::TurretHP() {
  TurretController* turret = Turret();
  return turret ? turret->HP : 0.0f;
}

int WeaponValues::RoundHalfEven(float value) {
  // The default rounding mode rounds halves to even; a broken line value counts as none.
  if (!std::isfinite(value)) return 0;
  const double rounded = std::nearbyint(static_cast<double>(value));
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}
