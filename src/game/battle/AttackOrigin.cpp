#include "game/battle/AttackOrigin.h"

const char* AttackOriginName(ATTACK_ORIGIN origin) {
  switch (origin) {
    case ATTACK_ORIGIN::TURRET: return "TURRET";
    case ATTACK_ORIGIN::ENEMY: return "ENEMY";
    case ATTACK_ORIGIN::REFLECT: return "REFLECT";
    case ATTACK_ORIGIN::SATELLITE: return "SATELLITE";
    case ATTACK_ORIGIN::BOMB: return "BOMB";
    case ATTACK_ORIGIN::REVIVE: return "REVIVE";
    case ATTACK_ORIGIN::BOUNCE: return "BOUNCE";
    case ATTACK_ORIGIN::DEAD_EXPLOSION: return "DEAD_EXPLOSION";
    case ATTACK_ORIGIN::SHIELD_EXPLOSION: return "SHIELD_EXPLOSION";
    case ATTACK_ORIGIN::SATELLITE_POISON: return "SATELLITE_POISON";
  }
  return "UNKNOWN";
}
