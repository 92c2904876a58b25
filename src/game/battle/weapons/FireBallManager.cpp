#include "game/battle/weapons/FireBallManager.h"

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleValues.h"
#include "game/battle/weapons/Fireball.h"
#include "game/battle/weapons/WeaponValues.h"

void FireBallManager::createFireballs() {
  const int wanted = WeaponValues::RoundHalfEven(BattleValues::SatelliteLine(0));
  const int missing = wanted - static_cast<int>(fireBallList.size());
  for (int i = 0; i < missing; ++i) {
    engine::GameObject* object =
        scene().pool().Instantiate(fireballPrefab, WeaponValues::TurretPosition(), gameObject());
    if (!object) return;  // the template is missing; already logged
    auto* fireball = object->GetComponent<Fireball>();
    if (!fireball) {
      engine::Log::Error("FireBallManager: template '{}' has no Fireball", fireballPrefab);
      scene().Destroy(object);
      return;
    }
    object->SetActive(true);
    fireBallList.push_back(fireball);
    fireball->StartFireball();
  }
}

void FireBallManager::removeFireballs() {
  for (Fireball* fireball : fireBallList) {
    engine::GameObject* object = fireball->gameObject();
    if (!scene().IsAlive(object) || object->isDestroyed()) continue;
    // Deactivated at once, so a fireball on its way out touches nothing more this frame.
    object->SetActive(false);
    scene().Destroy(object);
  }
  fireBallList.clear();
}
