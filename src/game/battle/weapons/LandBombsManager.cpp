#include "game/battle/weapons/LandBombsManager.h"

#include "engine/scene/Scene.h"
#include "game/battle/BattleValues.h"
#include "game/battle/weapons/LandBomb.h"
#include "game/battle/weapons/SatelliteTopUp.h"

void LandBombsManager::CreateLandBombs() {
  // Listed before it is placed, so each new mine keeps clear of the ones laid before it.
  TopUpSatellites(*this, "LandBombsManager", landBombPrefab, "LandBomb", BattleValues::SatelliteLine(3), landBombsList,
                  [this](LandBomb& mine) {
                    mine.manager = this;
                    mine.createLandBomb();
                  });
}

void LandBombsManager::ClearLandBombs() {
  scene().DestroyChildren(gameObject());
  landBombsList.clear();
}
