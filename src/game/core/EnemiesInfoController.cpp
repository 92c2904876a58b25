/*
 * Fills the enemy lists of the worlds at creation and answers lookups from them. The text and
 * sprite getters go through Entry, which takes its list from CurrentList, so a change of
 * GameManager::currentWorld changes the next answer with nothing cached here. An enemy id is a
 * position in the current world's list: GetNewEnemyID hands it out and Entry takes it back, so an
 * id kept across a change of world names another enemy.
 */
#include "game/core/EnemiesInfoController.h"

#include <utility>

#include "engine/scene/Scene.h"
#include "game/core/ConfigLoader.h"
#include "game/core/GameManager.h"

void EnemiesInfoController::Awake() {
  if (instance != nullptr && instance != this) {
    // A duplicate returns before it loads, so the lists of the first instance stay in use.
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  if (!loadFromResources) return;
  EnemiesInfoByWorld lists = ConfigLoader::LoadEnemiesInfo();
  // The result is dereferenced unchecked, so kWorldCount must not exceed the cases of ListOfWorld.
  for (int world = 0; world < kWorldCount; ++world) *ListOfWorld(world) = std::move(lists[static_cast<size_t>(world)]);
}

void EnemiesInfoController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::vector<EnemyInfoData>* EnemiesInfoController::ListOfWorld(int world) {
  // The const overload holds the one switch; casting const away is allowed because this object is
  // not const here.
  return const_cast<std::vector<EnemyInfoData>*>(std::as_const(*this).ListOfWorld(world));
}

const std::vector<EnemyInfoData>* EnemiesInfoController::ListOfWorld(int world) const {
  switch (world) {
    case 0: return &world_1_EnemyInfoData;
    case 1: return &world_2_EnemyInfoData;
    case 2: return &world_3_EnemyInfoData;
    case 3: return &world_4_EnemyInfoData;
    case 4: return &world_5_EnemyInfoData;
    case 5: return &world_6_EnemyInfoData;
    default: return nullptr;
  }
}

const std::vector<EnemyInfoData>* EnemiesInfoController::CurrentList() const {
  if (GameManager::instance == nullptr) return nullptr;
  return ListOfWorld(GameManager::instance->currentWorld);
}

const EnemyInfoData* EnemiesInfoController::Entry(int enemyID) const {
  const std::vector<EnemyInfoData>* list = CurrentList();
  if (list == nullptr || enemyID < 0 || static_cast<size_t>(enemyID) >= list->size()) return nullptr;
  return &(*list)[static_cast<size_t>(enemyID)];
}

std::string EnemiesInfoController::GetEnemySprite(int enemyID) const {
  const EnemyInfoData* entry = Entry(enemyID);
  return entry ? entry->enemyLargeIcon : std::string();
}

std::string EnemiesInfoController::GetEnemyButtonSprite(int enemyID) const {
  const EnemyInfoData* entry = Entry(enemyID);
  return entry ? entry->enemyButtonIcon : std::string();
}

std::string EnemiesInfoController::GetEnemyName(int enemyID) const {
  const EnemyInfoData* entry = Entry(enemyID);
  return entry ? entry->enemyName : std::string();
}

std::string EnemiesInfoController::GetEnemyDescription(int enemyID) const {
  const EnemyInfoData* entry = Entry(enemyID);
  return entry ? entry->enemyDescription : std::string();
}

bool EnemiesInfoController::IsNewEnemySpawned(int wave) const { return GetNewEnemyID(wave) != -1; }

int EnemiesInfoController::GetNewEnemyID(int wave) const {
  const std::vector<EnemyInfoData>* list = CurrentList();
  if (list == nullptr) return -1;
  // The lowest index wins when entries share a wave: with waveToShow 1, 4, 4, wave 4 gives 1.
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].waveToShow == wave) return static_cast<int>(i);
  return -1;
}
