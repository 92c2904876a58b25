/*
 * Keeps the fireball list in step with the battle: topping up passes the wanted count and a start
 * callback to TopUpSatellites, while removal destroys the objects.
 */
#include "game/battle/weapons/FireBallManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleValues.h"
#include "game/battle/weapons/Fireball.h"
#include "game/battle/weapons/SatelliteTopUp.h"

void FireBallManager::createFireballs() {
  TopUpSatellites(*this, "FireBallManager", fireballPrefab, "Fireball", BattleValues::SatelliteLine(0), fireBallList,
                  [](Fireball& fireball) { fireball.StartFireball(); });
}

void FireBallManager::removeFireballs() {
  for (Fireball* fireball : fireBallList) {
    engine::GameObject* object = fireball->gameObject();
    if (!scene().IsAlive(object) || object->isDestroyed()) continue;
    // Deactivated at once, so a fireball on its way out touches nothing more this frame.
    object->SetActive(false);
    scene().Destroy(object);
  }
  // Without this the next top-up would count destroyed fireballs as live ones.
  fireBallList.clear();
}
