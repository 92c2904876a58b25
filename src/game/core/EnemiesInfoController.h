#pragma once
// The enemies each world introduces to the player: which wave first brings them, and the name,
// description and pictures the battle screen shows for them. Every lookup reads the list of the
// current world (GameManager::currentWorld, 0 to 5); any other world, or an entry the list does not
// have, gives nothing (an empty text, false or -1).
//
// Scene singleton: the first instance becomes `instance`, later ones destroy their own object. The
// lists come from "Configs/EnemyInfo" at creation unless the scene fills them itself.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/ConfigRecords.h"

class EnemiesInfoController : public engine::Component {
 public:
  static inline EnemiesInfoController* instance = nullptr;

  // Scene-set: false keeps the lists the scene (or a test) filled in before creation.
  bool loadFromResources = true;

  std::vector<EnemyInfoData> world_1_EnemyInfoData;
  std::vector<EnemyInfoData> world_2_EnemyInfoData;
  std::vector<EnemyInfoData> world_3_EnemyInfoData;
  std::vector<EnemyInfoData> world_4_EnemyInfoData;
  std::vector<EnemyInfoData> world_5_EnemyInfoData;
  std::vector<EnemyInfoData> world_6_EnemyInfoData;

  void Awake() override;
  void OnDestroy() override;

  // Sprite resource paths and texts of entry enemyID of the current world's list.
  std::string GetEnemySprite(int enemyID) const;
  std::string GetEnemyButtonSprite(int enemyID) const;
  std::string GetEnemyName(int enemyID) const;
  std::string GetEnemyDescription(int enemyID) const;
  // Some entry of the current world is first met at this wave index.
  bool IsNewEnemySpawned(int wave) const;
  // The first such entry, or -1.
  int GetNewEnemyID(int wave) const;

  // The list of world (0 to 5); null for any other world.
  std::vector<EnemyInfoData>* ListOfWorld(int world);
  const std::vector<EnemyInfoData>* ListOfWorld(int world) const;

 private:
  const EnemyInfoData* Entry(int enemyID) const;
  const std::vector<EnemyInfoData>* CurrentList() const;
};
