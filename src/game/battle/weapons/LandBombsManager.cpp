#include "game/battle/weapons/LandBombsManager.h"

#include <vector>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleValues.h"
#include "game/battle/weapons/LandBomb.h"
#include "game/battle/weapons/WeaponValues.h"

void LandBombsManager::CreateLandBombs() {
  const int wanted = WeaponValues::RoundHalfEven(BattleValues::SatelliteLine(3));
  const int missing = wanted - static_cast<int>(landBombsList.size());
  for (int i = 0; i < missing; ++i) {
    engine::GameObject* object =
        scene().pool().Instantiate(landBombPrefab, WeaponValues::TurretPosition(), gameObject());
    if (!object) return;  // the template is missing; already logged
    auto* mine = object->GetComponent<LandBomb>();
    if (!mine) {
      engine::Log::Error("LandBombsManager: template '{}' has no LandBomb", landBombPrefab);
      scene().Destroy(object);
      return;
    }
    mine->manager = this;
    object->SetActive(true);
    // Appended before it is placed, so each new mine keeps clear of the ones laid before it.
    landBombsList.push_back(mine);
    mine->createLandBomb();
  }
}

void LandBombsManager::ClearLandBombs() {
  scene().DestroyChildren(gameObject());
  landBombsList.clear();
}
