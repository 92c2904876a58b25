#pragma once
// The real game for benchmarks and the balance bot: the scene GameScene::Build makes, over an
// in-memory store and the game's own assets, stepped frame by frame the way the headless driver
// steps it, with no renderer. The store is filled before the scene is built, so permanent levels and
// Factory tiers are in place when the game loads them at start-up.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/EnemyController.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/scene/GameScene.h"
#include "game/tutorial/TutorialController.h"

namespace bench {

// Store keys of the Factory tiers the game controller loads.
inline constexpr const char* kAttackTierKey = "TurretUnlockAtkLevel";
inline constexpr const char* kHealthTierKey = "TurretUnlockHpLevel";
inline constexpr const char* kResourceTierKey = "TurretUnlockResourceLevel";
inline constexpr const char* kAlliesTierKey = "TurretUnlockAlliesLevel";

class HeadlessBattle {
 public:
  // storeInts: integers written to the store before the scene is built (permanent levels by line
  // nameID, Factory tiers, the tutorial step).
  HeadlessBattle(uint64_t seed, const std::vector<std::pair<std::string, int>>& storeInts) {
    // Every run starts from nothing left over by the previous one: services, store, clocks, hooks.
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetFile("");
    engine::PlatformServices::ResetAll();
    engine::Prefs::DeleteAll();
    for (const auto& [key, value] : storeInts) engine::Prefs::SetInt(key, value);
    engine::Clock::SetUtc(engine::UtcTime{std::chrono::sys_days{std::chrono::year{2026} / 3 / 2}});
    engine::Random::InitState(seed);
    // RINGWARDEN_ASSETS points the balance programs at a copy of the data being tuned.
    const char* assets = std::getenv("RINGWARDEN_ASSETS");
    engine::Resources::SetRoot(assets && *assets ? assets : RINGWARDEN_SOURCE_ASSETS);
    engine::Localization::SetDeviceLanguageOverride("English");
    engine::Localization::LoadFromResources();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Audio::Init(true);
    engine::ObjectPool::ClearTemplates();
    Quorvik::GlobalVars::gameSpeedTimeScale = 1;
    TutorialController::tutorialStepReached = 0;

    scene = std::make_unique<engine::Scene>();
    GameScene::Build(*scene);
    scene->Begin();
    game = GameManager::instance;
    // The start-up frames: services answer, the game controller loads the store.
    for (int i = 0; i < 10; ++i) Frame();
  }

  ~HeadlessBattle() {
    scene.reset();
    engine::ObjectPool::ClearTemplates();
    engine::MainThreadQueue::Clear();
    engine::Prefs::DeleteAll();
    engine::Time::Reset();
  }

  HeadlessBattle(const HeadlessBattle&) = delete;
  HeadlessBattle& operator=(const HeadlessBattle&) = delete;

  // One frame, in the order of the app's RunFrame.
  void Frame() {
    engine::Input::BeginFrame();
    engine::MainThreadQueue::Poll();
    engine::EventSystem::Process();
    scene->Step(engine::Time::kFrameStep);
    engine::Clock::Advance(engine::Time::kFrameStep);
  }

  // A crowd of the world's first non-boss kinds spread over the part of the map the camera shows,
  // clear of the turret, then a few frames of battle so shots fly and bars and numbers appear.
  void SpawnCrowd(int count) {
    std::vector<std::string> kinds;
    for (const Enemy& kind : game->configManager->enemyConfig.enemyList)
      if (!kind.isBoss && kinds.size() < 6) kinds.push_back(kind.templateName);
    for (int i = 0; i < count;) {
      engine::Vector3 at{engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-4.0f, 6.5f), 0};
      if (at.xy().Magnitude() < 1.5f) continue;
      // From the pool, as the wave generator makes them.
      engine::GameObject* enemy = scene->pool().Spawn(kinds[static_cast<size_t>(i) % kinds.size()], at);
      auto* controller = enemy->GetComponent<EnemyController>();
      controller->InitEnemy();
      controller->Enlist();
      ++i;
    }
    for (int i = 0; i < 30; ++i) Frame();
  }

  engine::Scene& world() { return *scene; }
  GameManager& gm() { return *game; }

 private:
  std::unique_ptr<engine::Scene> scene;
  GameManager* game = nullptr;
};

}  // namespace bench
