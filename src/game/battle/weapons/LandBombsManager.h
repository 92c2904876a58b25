#pragma once
// Creates and clears the land mines. Their number follows satellite line 3: a battle starts with
// that many, and every satellite purchase tops the count up, leaving the mines already laid where
// they are.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/battle/BattlePart.h"

class LandBomb;

class LandBombsManager : public engine::Component, public BattlePart {
 public:
  // A battle starts the weapon afresh, from the satellite lines as they are now; its end puts it away.
  void RestartForBattle() override {
    ClearLandBombs();
    CreateLandBombs();
  }
  void StopForBattle() override { ClearLandBombs(); }

  // Scene-set.
  std::string landBombPrefab = "Prefabs/LandBomb";

  // The mines, children of this object, in the order they were laid.
  std::vector<LandBomb*> landBombsList;

  // Lays round(satellite line 3) minus the mines there are, one after the other, each at a free place.
  void CreateLandBombs();
  // Destroys every child of this object and empties the list.
  void ClearLandBombs();
};
