#pragma once
// The source of a hit on an enemy. The enemy decides the side effects of a hit by it (slows, stuns and
// life leak only for the turret's own shots, push-back for the revive and shield blasts, ...).

enum class ATTACK_ORIGIN {
  TURRET = 0,            // a turret shot's direct hit
  ENEMY = 1,             // dealt by no current source
  REFLECT = 2,           // an enemy's own strike, returned by the turret's damage-return line
  SATELLITE = 3,         // fireballs, missiles
  BOMB = 4,              // land bombs: a satellite stun, and the bomb-slow card's slow
  REVIVE = 5,            // the turret's revive blast
  BOUNCE = 6,            // a turret shot after it bounced on to a further enemy
  DEAD_EXPLOSION = 7,    // a dying enemy's explosion
  SHIELD_EXPLOSION = 8,  // the turret's shield blast
  SATELLITE_POISON = 9,  // poison ticks
};

const char* AttackOriginName(ATTACK_ORIGIN origin);
