/*
 * Looks the turret up through GameManager on every call and keeps no copy, so position and health
 * follow the current turret, and both getters rest on the null checks made in Turret().
 */
#include "game/battle/weapons/WeaponValues.h"

#include "engine/scene/GameObject.h"
#include "game/battle/BattleValues.h"
#include "game/battle/TurretController.h"
#include "game/core/GameManager.h"
#include "game/core/Numbers.h"

float WeaponValues::ReachRadius() { return Numbers::RangeToWorld(BattleValues::AttackLine(1)); }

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
