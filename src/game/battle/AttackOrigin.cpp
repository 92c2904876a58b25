/*
 * Looks up the printable name of a hit's source, with a fallback name.
 */
#include "game/battle/AttackOrigin.h"

#include "game/core/EnumNames.h"

namespace {
constexpr auto kOriginNames =
    MakeEnumNames<ATTACK_ORIGIN>({"TURRET", "ENEMY", "REFLECT", "SATELLITE", "BOMB", "REVIVE", "BOUNCE",
                                  "DEAD_EXPLOSION", "SHIELD_EXPLOSION", "SATELLITE_POISON"});
// Names are matched by position, so the table must end with the last origin.
static_assert(kOriginNames.size() == static_cast<size_t>(ATTACK_ORIGIN::SATELLITE_POISON) + 1);
}  // namespace

const char* AttackOriginName(ATTACK_ORIGIN origin) { return kOriginNames.Name(origin, "UNKNOWN"); }
