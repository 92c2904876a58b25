#pragma once
// The developer keys that drive the battle: Space starts one, R revives, W and L start one in the
// next or previous world, E at its last wave, T and Y one wave after or before the wave reached.
// Only while the developer keys are on (--dev, or the headless driver).

#include "engine/scene/Component.h"

class EnemyGenerator;
class GameManager;

class DeveloperKeys : public engine::Component {
 public:
  // Scene-set.
  GameManager* game = nullptr;
  EnemyGenerator* generator = nullptr;

  void Update() override;
};
