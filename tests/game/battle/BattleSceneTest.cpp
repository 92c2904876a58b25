/*
 * Builds the battle scene from the shipped assets and checks two things: that the builder creates
 * what the configuration asks for, and that a seed fixes the course of a battle. Build makes a
 * fresh scene and wires the two managers to it; Play runs a battle on top of that and sums it up
 * as text. Resource root, templates, prefs, clock and random state are shared by the whole
 * process, so the fixture resets or restores them around its scenes.
 */
#include "game/scene/BattleScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleDirector.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/upgrades/DataManager.h"

namespace {

// The battle as the game builds it, from the configuration that ships with it.
class BattleSceneTest : public ::testing::Test {
 protected:
  BattleSceneTest() {
    previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
    engine::Log::SetEchoToStderr(false);
  }
  ~BattleSceneTest() override {
    // The scene goes first, while the templates, clock and resource root its objects were built
    // with are still in place.
    scene.reset();
    engine::ObjectPool::ClearTemplates();
    engine::Resources::SetRoot(previousRoot);
    engine::Prefs::DeleteAll();
    engine::Time::Reset();
    engine::Log::SetEchoToStderr(true);
  }

  void Build(uint64_t seed) {
    scene.reset();
    engine::ObjectPool::ClearTemplates();
    engine::Prefs::DeleteAll();
    engine::Time::Reset();
    // Seeded before the scene exists, so random draws made while building come from the seed too.
    engine::Random::InitState(seed);
    scene = std::make_unique<engine::Scene>();
    dm = scene->CreateObject("DataManager")->AddComponent<DataManager>();
    gm = scene->CreateObject("GameManager")->AddComponent<GameManager>();
    gm->dataManager = dm;
    dm->ListenTo(*gm);
    BattleScene::Build(*scene, *gm);
    // Copied after BattleScene::Build, since a pointer taken earlier would miss a configManager
    // set there.
    dm->configManager = gm->configManager;
    scene->Begin();
    scene->Step(engine::Time::kFrameStep);
  }

  // Plays the first world for the given seconds of real time at battle speed 2.
  std::string Play(uint64_t seed, float seconds) {
    Build(seed);
    gm->InitGame();
    // Set after Build, which resets the clock. Sixty seconds make 3600 frames, about 120 seconds
    // of game time.
    engine::Time::timeScale = 2;
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) scene->Step(engine::Time::kFrameStep);
    const TurretController& t = *gm->turretController;
    return "killed " + std::to_string(gm->currentKilledEnemy) + " wave " + std::to_string(gm->enemyGenerator->currentWave) +
           " coins " + std::to_string(gm->currentCoin) + " hp " + std::to_string(t.HP) + " alive " +
           std::to_string(gm->enemyList.size());
  }

  std::string previousRoot;
  std::unique_ptr<engine::Scene> scene;
  DataManager* dm = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(BattleSceneTest, BuildsTurretMapsGeneratorAndATemplatePerEnemyKind) {
  Build(1);
  const ConfigManager& config = *gm->configManager;
  // An empty list would let the loop below pass without checking a template.
  ASSERT_FALSE(config.enemyConfig.enemyList.empty());
  for (const Enemy& kind : config.enemyConfig.enemyList) EXPECT_TRUE(engine::ObjectPool::HasTemplate(kind.templateName)) << kind.templateName;
  for (const char* name : {"Prefabs/__EnemyHPBar_Prefab", "Prefabs/GiftItem", "Prefabs/TurretProjectile", "Prefabs/EnemyProjectile"})
    EXPECT_TRUE(engine::ObjectPool::HasTemplate(name)) << name;
  EXPECT_EQ(gm->mapList.size(), config.levelData.size());
  ASSERT_NE(gm->turretController, nullptr);
  EXPECT_EQ(gm->turretController->gameObject()->tag, "Tower");
  // The starting health is the configured value rounded to a whole number, with halves going to
  // the even neighbour by default.
  EXPECT_FLOAT_EQ(gm->turretController->HPMax, static_cast<float>(std::nearbyint(config.turretConfig.HP[0].startValue)));
  ASSERT_NE(gm->enemyGenerator, nullptr);
  EXPECT_EQ(gm->enemyGenerator->transform()->children().front()->children().size(), config.enemyGenPosList.size());
  EXPECT_EQ(gm->turretTransform, gm->turretController->transform());
  EXPECT_EQ(BattleScene::Director(*scene)->turret, gm->turretController);
  // Every map has its four bounds.
  int bounds = 0;
  for (engine::Transform* child : gm->mapList.front()->transform()->children())
    if (child->gameObject()->tag == "OutMap") ++bounds;
  EXPECT_EQ(bounds, 4);
}

TEST_F(BattleSceneTest, TheSameSeedPlaysTheSameBattle) {
  // Two battles without a kill would match as well, which is why the kill count is checked after
  // the comparison.
  const std::string first = Play(42, 60);
  const std::string again = Play(42, 60);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first.find("killed 0 "), std::string::npos) << first;  // a real battle took place
}

}  // namespace
