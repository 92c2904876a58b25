/*
 * Tests the lookup of enemy introductions by wave and by entry. The fixture puts a controller on a
 * small scene, fills two of its world lists by hand and points GameManager::instance at a local
 * game, whose currentWorld selects the list that is read. The last test covers the single-instance
 * rule and loading from the shipped assets.
 */
#include "game/core/EnemiesInfoController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"

namespace {

// The values follow the member order of EnemyInfoData. Both sprite paths contain the name, so a
// test can tell which entry and which picture it got.
EnemyInfoData Info(const std::string& name, int waveToShow) {
  return {name, name + " description", waveToShow, "Sprites/Large/" + name, "Sprites/Button/" + name};
}

class EnemiesInfoControllerTest : public ::testing::Test {
 protected:
  EnemiesInfoControllerTest() {
    // Only currentWorld is read: the controller is not on a scene, so none of its hooks run.
    GameManager::instance = &game;
    auto* object = scene.CreateObject("EnemiesInfoController");
    controller = object->AddComponent<EnemiesInfoController>();
    // Has to be set before Begin, so that the test lists are used in place of the shipped ones.
    controller->loadFromResources = false;
    scene.Begin();
    controller->world_1_EnemyInfoData = {Info("Crawler", 0), Info("Runner", 3), Info("Twin", 3)};
    controller->world_6_EnemyInfoData = {Info("Void Crawler", 0), Info("Void Brute", 7)};
  }
  // Runs before the members are destroyed, so the global pointer never outlives the game it points
  // to.
  ~EnemiesInfoControllerTest() override { GameManager::instance = nullptr; }

  // Declared before the scene and therefore destroyed after it, so the game outlasts the
  // components.
  GameManager game;
  engine::Scene scene;
  EnemiesInfoController* controller = nullptr;
};

TEST_F(EnemiesInfoControllerTest, LooksUpTheCurrentWorldsList) {
  EXPECT_EQ(EnemiesInfoController::instance, controller);
  // currentWorld counts from 0 while the list names count from 1: 0 reads world_1 and 5 reads
  // world_6.
  game.currentWorld = 0;
  EXPECT_TRUE(controller->IsNewEnemySpawned(3));
  // Runner (index 1) and Twin (index 2) both belong to wave 3; the lower index wins.
  EXPECT_EQ(controller->GetNewEnemyID(3), 1) << "the first entry of that wave";
  EXPECT_FALSE(controller->IsNewEnemySpawned(7));
  EXPECT_EQ(controller->GetNewEnemyID(7), -1);
  EXPECT_EQ(controller->GetEnemySprite(1), "Sprites/Large/Runner");
  EXPECT_EQ(controller->GetEnemyButtonSprite(1), "Sprites/Button/Runner");
  EXPECT_EQ(controller->GetEnemyName(2), "Twin");
  EXPECT_EQ(controller->GetEnemyDescription(0), "Crawler description");

  game.currentWorld = 5;
  EXPECT_EQ(controller->GetNewEnemyID(7), 1);
  EXPECT_EQ(controller->GetEnemyName(1), "Void Brute");
  EXPECT_EQ(controller->GetNewEnemyID(3), -1);

  game.currentWorld = 2;  // a world that introduces nobody
  EXPECT_FALSE(controller->IsNewEnemySpawned(0));
  EXPECT_EQ(controller->GetEnemyName(0), "");
}

TEST_F(EnemiesInfoControllerTest, WorldsOutsideTheSixAndMissingEntriesGiveNothing) {
  // Valid worlds are 0 to 5, so 6 and -1 are the nearest values outside.
  for (int world : {6, 7, -1}) {
    SCOPED_TRACE(world);
    game.currentWorld = world;
    EXPECT_FALSE(controller->IsNewEnemySpawned(0));
    EXPECT_EQ(controller->GetNewEnemyID(0), -1);
    EXPECT_EQ(controller->GetEnemySprite(0), "");
    EXPECT_EQ(controller->GetEnemyButtonSprite(0), "");
    EXPECT_EQ(controller->GetEnemyName(0), "");
    EXPECT_EQ(controller->GetEnemyDescription(0), "");
  }
  game.currentWorld = 0;
  // World 1 has three entries, so 3 is the first id past the end.
  for (int id : {-1, 3, 100}) {
    EXPECT_EQ(controller->GetEnemySprite(id), "") << id;
    EXPECT_EQ(controller->GetEnemyName(id), "") << id;
  }
  // Without a game there is no current world, and the answers are the same as for a world out of
  // range.
  GameManager::instance = nullptr;
  EXPECT_EQ(controller->GetNewEnemyID(0), -1);
  EXPECT_EQ(controller->GetEnemyName(0), "");
}

TEST_F(EnemiesInfoControllerTest, ASecondControllerDestroysItselfAndTheFirstLoadsTheShippedLists) {
  auto* second = scene.CreateObject("Second")->AddComponent<EnemiesInfoController>();
  // The duplicate is looked for only after a step, which gives its destruction time to take
  // effect.
  scene.Step(1.0f / 60);
  EXPECT_EQ(EnemiesInfoController::instance, controller);
  EXPECT_EQ(scene.FindObject("Second"), nullptr);
  (void)second;

  scene.Destroy(controller->gameObject());
  scene.Step(1.0f / 60);
  // The pointer must be cleared when its owner goes, or the next controller would take itself for
  // a duplicate.
  EXPECT_EQ(EnemiesInfoController::instance, nullptr);

  const std::string previousRoot = engine::Resources::Root();
  // The shipped root is set only around AddComponent. The scene has already begun, so the lists
  // are read during that call.
  engine::Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
  auto* loaded = scene.CreateObject("Loaded")->AddComponent<EnemiesInfoController>();
  engine::Resources::SetRoot(previousRoot);
  game.currentWorld = 0;
  EXPECT_EQ(EnemiesInfoController::instance, loaded);
  EXPECT_FALSE(loaded->world_1_EnemyInfoData.empty());
  EXPECT_FALSE(loaded->world_6_EnemyInfoData.empty());
  EXPECT_EQ(loaded->GetNewEnemyID(0), 0) << "the first world opens with an introduction";
}

}  // namespace
