#pragma once
// Holds the battle's configuration records for the whole scene: enemy kinds, their growth per wave,
// the turret's upgrade lines and the Factory tiers, plus the worlds' wave plans and spawn points that
// the scene hands to the wave generator. The records are loaded from assets/Configs/ when the
// component is created, the way configuration assets come with their scene.

#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/core/ConfigRecords.h"

class ConfigManager : public engine::Component {
 public:
  // Scene-set: false keeps the records the scene (or a test) filled in before creation.
  bool loadFromResources = true;

  EnemyConfig enemyConfig;
  EnemyCommonConfig enemyCommonConfig;
  TurretConfig turretConfig;
  TurretLockConfig turretLockConfig;

  // For EnemyGenerator: one wave plan per world, and the spawn points all worlds share.
  std::vector<EnemyInWorld> levelData;
  std::vector<engine::Vector3> enemyGenPosList;
  std::vector<engine::Vector3> bossEnemyGenPosList;

  void Awake() override;
};
