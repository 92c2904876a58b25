#pragma once
// Creates and removes the fireball satellites. Their number follows satellite line 0: a battle
// starts with that many, and every satellite purchase tops the count up without touching the
// fireballs already flying.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/battle/BattlePart.h"

class Fireball;

class FireBallManager : public engine::Component, public BattlePart {
 public:
  // A battle starts the weapon afresh, from the satellite lines as they are now; its end puts it away.
  void RestartForBattle() override {
    removeFireballs();
    createFireballs();
  }
  void StopForBattle() override { removeFireballs(); }

  // Scene-set.
  std::string fireballPrefab = "Prefabs/Fireball";

  // The live fireballs, children of this object.
  std::vector<Fireball*> fireBallList;

  // Adds round(satellite line 0) minus the live count, when that is positive, and starts them.
  void createFireballs();
  // Destroys every fireball and empties the list.
  void removeFireballs();
};
