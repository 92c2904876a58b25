#pragma once
// What the ally weapons read from the battle: the turret (position, health) and the reach of its
// range line in world units. Without a game controller or a turret the weapons see a turret at the
// origin with no health, which keeps them harmless instead of failing.

#include "engine/math/Vector.h"

class TurretController;

class WeaponValues {
 public:
  // The turret's range line (attack line 1) as a world radius: how far the weapons reach.
  static float ReachRadius();

  static TurretController* Turret();
  static engine::Vector3 TurretPosition();
  // The turret's health; 0 without a turret.
  static float TurretHP();
};
