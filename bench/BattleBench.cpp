// Cost of the battle itself: the real scene of GameScene::Build, headless, no rendering.
//
// BM_BattleFrame/N/S: one frame (Scene::Step of 1/60 s, as the app runs it) with a steady crowd of N
// live world-1 enemies at battle speed S. The turret carries permanent levels that make every weapon work at once (fast
// multi-shot projectiles, six fireballs, six land mines, missile volleys) and a health line so high
// that no crowd can bring it down, so the battle keeps running. Enemies come from the real templates
// and are set up the way the wave generator sets them up; the first crowd is spread over the map,
// and every enemy killed is replaced by a new one at a spawn point. An enemy still alive a fixed
// time after it came is killed through the ordinary death path, so walkers, strikers at the turret
// and dying enemies stay in the same proportions at every crowd size and the time per frame should
// grow linearly with the crowd (5,000 about five times 1,000). The frames are measured once the
// pools stop growing (warmup_frames). mallocs/frame counts every heap allocation of a measured frame
// (malloc and new, the game's, the standard library's and the C libraries'; the crowd's respawns
// included): a steady battle makes none; built/frame counts the objects the pools built meanwhile
// (a crowd reaching a new peak), and mallocs/steady is mallocs/frame over the frames that built
// none. RINGWARDEN_ALLOC_TRACE=1 prints where the allocations come from.
//
// BM_EnemyFootprint: what one enemy costs when it is first built from its template (the pool reuses
// it afterwards): scene objects, heap blocks and heap bytes, with its first health bar.
//
// BM_WholeBattle: a whole battle of world 1 with nothing bought, from InitGame to GAME_OVER, as fast
// as the machine runs it; game_s_per_wall_s is the simulated battle time per second of wall time.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

// Under callgrind (valgrind --tool=callgrind --instr-atstart=no), only the measured frames are
// counted: their instructions per frame are Scene::Step's inclusive cost over its calls.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define RINGWARDEN_MEASURED_BEGIN() CALLGRIND_START_INSTRUMENTATION
#define RINGWARDEN_MEASURED_END() CALLGRIND_STOP_INSTRUMENTATION
#else
#define RINGWARDEN_MEASURED_BEGIN() ((void)0)
#define RINGWARDEN_MEASURED_END() ((void)0)
#endif

#include "AllocationCounter.h"
#include "HeadlessBattle.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/AttackOrigin.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/weapons/FireBallManager.h"
#include "game/battle/weapons/LandBombsManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/scene/BattleScene.h"

namespace {

constexpr int kWarmupFrames = 1800;  // thirty seconds: every enemy of the first crowd replaced
// Then the warm-up goes on until the pools have met the battle's peaks: no object built for
// kSteadyFrames frames in a row (at most kMostWarmupFrames in all). Crowds come and go in bursts
// (a mine's blast, a volley's kills) and a pool grows by an eighth at a new peak, so the peaks
// take a while to be met: twenty seconds without a build.
constexpr int kSteadyFrames = 1200;
constexpr int kMostWarmupFrames = 7200;
constexpr float kEnemyLifetime = 16.0f;   // seconds from arrival to the forced death
constexpr float kSpawnJitter = 0.5f;      // respawns spread around their spawn point
constexpr float kClearOfTurret = 2.5f;    // the first crowd starts outside the turret's reach

// Permanent levels that switch every weapon on. Multi-shot needs no tier; the missiles need the
// allies tier that unlocks them. HP 40,000 gives about 1.6e9 health: a blow of a few points is
// below the float's resolution there, so the turret cannot fall.
std::vector<std::pair<std::string, int>> ArmedTurret() {
  return {{"ATK", 20},           {"ATK_SPEED", 50},      {"MULTI_SHOT_CHANCE", 30}, {"MULTI_SHOT_COUNT", 20},
          {"HP", 40000},         {"FIREBALL_COUNT", 6},  {"FIREBALL_DAMAGE", 10},   {"BOMB_COUNT", 6},
          {"BOMB_DAMAGE", 10},   {"MISSILE_COUNT", 4},   {"MISSILE_CD", 25},        {bench::kAlliesTierKey, 3},
          {"tutorialStepReached", 31}};
}

// Keeps the number of live enemies at its target.
class Crowd {
 public:
  Crowd(bench::HeadlessBattle& battle, int target) : game(battle), size(target) {
    const ConfigManager& config = *game.gm().configManager;
    for (const Enemy& kind : config.enemyConfig.enemyList) {
      if (kinds.size() == kWorldOneRegulars) break;
      if (!kind.isBoss) kinds.push_back(kind.templateName);
    }
    points = config.enemyGenPosList;
  }

  // The first crowd, spread over the map; their forced deaths are spread over one lifetime so the
  // steady state holds from the start.
  void Fill() {
    const float w = BattleScene::kMapHalfWidth - 0.3f, h = BattleScene::kMapHalfHeight - 0.3f;
    // Room for every due time at once, so keeping the crowd allocates nothing of its own.
    due.reserve(static_cast<size_t>(size) * 2 + 64);
    while (live < size) {
      engine::Vector3 at{engine::Random::Range(-w, w), engine::Random::Range(-h, h), 0};
      if (at.xy().Magnitude() < kClearOfTurret) continue;
      Spawn(at, engine::Random::Range(0.0f, kEnemyLifetime));
    }
    killedBefore = game.gm().currentKilledEnemy;
  }

  // Before each frame: the enemies whose time is up die, and every enemy killed since the last call
  // is replaced at a spawn point.
  void Keep() {
    GameManager& gm = game.gm();
    const double now = engine::Time::time;
    while (first < due.size() && due[first].at <= now) {
      // An id from a life that ended already (killed by the turret) finds nothing.
      if (engine::GameObject* o = game.world().FindById(due[first].id))
        if (auto* enemy = o->GetComponent<EnemyController>(); enemy && !enemy->IsDead())
          enemy->Damage(enemy->HP, ATTACK_ORIGIN::ENEMY);
      ++first;
    }
    if (first * 2 > due.size()) {
      due.erase(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(first));
      first = 0;
    }
    const int killed = gm.currentKilledEnemy - killedBefore;
    killedBefore = gm.currentKilledEnemy;
    kills += killed;
    live -= killed;
    while (live < size) {
      const engine::Vector3 point = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
      Spawn({point.x + engine::Random::Range(-kSpawnJitter, kSpawnJitter),
             point.y + engine::Random::Range(-kSpawnJitter, kSpawnJitter), 0},
            kEnemyLifetime);
    }
  }

  long kills = 0;

 private:
  static constexpr size_t kWorldOneRegulars = 6;
  struct Due {
    double at;
    uint64_t id;
  };

  // As the wave generator creates an enemy: taken from the pool at its place, set up and listed in
  // the battle's enemies.
  void Spawn(engine::Vector3 at, float lifetime) {
    // In turn, not at random: a kind drawn at random has a crowd that wanders without bound (a
    // random walk), so its pool would keep reaching new peaks and the battle never be steady.
    const std::string& kind = kinds[nextKind++ % kinds.size()];
    engine::GameObject* enemy = game.world().pool().Spawn(kind, at);
    auto* controller = enemy->GetComponent<EnemyController>();
    controller->InitEnemy();
    controller->Enlist();
    ++live;
    // Kept in time order, so Keep only looks at the front (a respawn's time is the latest: it is
    // put at the end).
    const double dueAt = engine::Time::time + lifetime;
    auto it = std::upper_bound(due.begin() + static_cast<std::ptrdiff_t>(first), due.end(), dueAt,
                               [](double t, const Due& d) { return t < d.at; });
    due.insert(it, {dueAt, enemy->id()});
  }

  bench::HeadlessBattle& game;
  int size;
  int live = 0;
  int killedBefore = 0;
  std::vector<std::string> kinds;
  std::vector<engine::Vector3> points;
  std::vector<Due> due;
  size_t first = 0;  // due[first..] are still to come
  size_t nextKind = 0;
};

void BM_BattleFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const float speed = static_cast<float>(state.range(1));
  bench::HeadlessBattle game(1, ArmedTurret());
  GameManager& gm = game.gm();
  gm.InitGame();
  // As the speed button sets it.
  Quorvik::GlobalVars::gameSpeedTimeScale = speed;
  engine::Time::timeScale = speed;
  Crowd crowd(game, count);
  crowd.Fill();
  int warmup = 0, steadyFor = 0;
  size_t objectsSeen = game.world().objectCount();
  while (warmup < kMostWarmupFrames && (warmup < kWarmupFrames || steadyFor < kSteadyFrames)) {
    crowd.Keep();
    game.Frame();
    ++warmup;
    const size_t now = game.world().objectCount();
    steadyFor = now > objectsSeen ? 0 : steadyFor + 1;
    objectsSeen = std::max(objectsSeen, now);
  }
  if (gm.currentState != GAME_STATE::PLAYING) {
    state.SkipWithError("the battle ended during the warm-up");
    return;
  }

  crowd.kills = 0;
  double shots = 0, enemyShots = 0, objects = 0;
  engine::ObjectPool& pool = game.world().pool();
  const size_t objectsBefore = game.world().objectCount();
  // RINGWARDEN_ALLOC_TRACE=1 prints where the measured frames' allocations come from.
  const bool trace = std::getenv("RINGWARDEN_ALLOC_TRACE") != nullptr;
  if (trace) bench::AllocationTrace::Start();
  const uint64_t allocationsBefore = bench::Allocations();
  // The frames in which no pool built an object, and their allocations: what a steady frame costs
  // apart from a crowd reaching a new peak.
  double steadyFrames = 0, steadyAllocations = 0;
  size_t objectsNow = objectsBefore;
  RINGWARDEN_MEASURED_BEGIN();
  for (auto _ : state) {
    const uint64_t frameStart = bench::Allocations();
    crowd.Keep();
    game.Frame();
    const uint64_t frameEnd = bench::Allocations();
    const size_t objectsAfter = game.world().objectCount();
    if (objectsAfter <= objectsNow) {
      ++steadyFrames;
      steadyAllocations += static_cast<double>(frameEnd - frameStart);
    }
    objectsNow = objectsAfter;
    shots += static_cast<double>(pool.SpawnedCount("Prefabs/TurretProjectile"));
    enemyShots += static_cast<double>(pool.SpawnedCount("Prefabs/EnemyProjectile"));
    objects += static_cast<double>(objectsAfter);
  }
  RINGWARDEN_MEASURED_END();
  const double allocations = static_cast<double>(bench::Allocations() - allocationsBefore);
  if (trace) bench::AllocationTrace::Report(stderr, static_cast<long>(state.iterations()));
  // Objects the pools had to build while measured (net of any destroyed): each one is a few dozen
  // of the mallocs above, so this tells pool growth at a new peak from allocation in the frame.
  const double built = static_cast<double>(game.world().objectCount()) - static_cast<double>(objectsBefore);
  if (gm.currentState != GAME_STATE::PLAYING) state.SkipWithError("the battle ended while measured");

  const auto perFrame = benchmark::Counter::kAvgIterations;
  state.counters["kills/frame"] = benchmark::Counter(static_cast<double>(crowd.kills), perFrame);
  state.counters["mallocs/frame"] = benchmark::Counter(allocations, perFrame);
  state.counters["mallocs/steady"] = steadyFrames > 0 ? steadyAllocations / steadyFrames : 0;
  state.counters["turretShots"] = benchmark::Counter(shots, perFrame);
  state.counters["enemyShots"] = benchmark::Counter(enemyShots, perFrame);
  state.counters["objects"] = benchmark::Counter(objects, perFrame);
  state.counters["built/frame"] = benchmark::Counter(built, perFrame);
  state.counters["warmup_frames"] = warmup;
  state.counters["fireballs"] = static_cast<double>(gm.fireBallManager->fireBallList.size());
  state.counters["mines"] = static_cast<double>(gm.landBombsManager->landBombsList.size());
  state.counters["us/enemy"] =
      benchmark::Counter(1e-6 * count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WholeBattle(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double gameSeconds = 0, wallSeconds = 0, waves = 0, kills = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // A player past the tutorial, with nothing bought: the battle is the game's alone.
    auto game = std::make_unique<bench::HeadlessBattle>(seed++, std::vector<std::pair<std::string, int>>{
                                                                    {"tutorialStepReached", 31}});
    GameManager& gm = game->gm();
    state.ResumeTiming();

    const Clock::time_point start = Clock::now();
    const double gameStart = engine::Time::time;
    gm.InitGame();
    // An hour of battle is far beyond any unupgraded turret: a battle that long is a broken one.
    constexpr long kFrameLimit = 60L * 60 * 60;
    long frames = 0;
    while (gm.currentState != GAME_STATE::GAME_OVER && frames < kFrameLimit) {
      game->Frame();
      ++frames;
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    gameSeconds += engine::Time::time - gameStart;

    state.PauseTiming();
    if (gm.currentState != GAME_STATE::GAME_OVER) state.SkipWithError("the battle did not end within an hour");
    waves += gm.enemyGenerator->currentWave + 1;
    kills += gm.currentKilledEnemy;
    game.reset();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["game_s"] = gameSeconds / runs;
  state.counters["wave"] = waves / runs;
  state.counters["kills"] = kills / runs;
}

void BM_EnemyFootprint(benchmark::State& state) {
  constexpr int kBuilt = 1000;
  double objects = 0, blocks = 0, bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::HeadlessBattle game(1, ArmedTurret());
    game.gm().InitGame();
    const std::string kind = game.gm().configManager->enemyConfig.enemyList.front().templateName;
    const size_t objectsBefore = game.world().objectCount();
    const uint64_t blocksBefore = bench::Allocations() - bench::Frees();
    const int64_t bytesBefore = bench::LiveBytes();
    state.ResumeTiming();
    std::vector<EnemyController*> built;
    built.reserve(kBuilt);
    for (int i = 0; i < kBuilt; ++i) {
      engine::GameObject* enemy = game.world().pool().Spawn(kind, {0, 6, 0});
      auto* controller = enemy->GetComponent<EnemyController>();
      controller->InitEnemy();
      controller->Enlist();
      built.push_back(controller);
    }
    // Every enemy of a battle is hit: each gets its health bar.
    for (EnemyController* e : built) e->Damage(0.001f, ATTACK_ORIGIN::ENEMY);
    state.PauseTiming();
    objects += static_cast<double>(game.world().objectCount() - objectsBefore) / kBuilt;
    blocks += static_cast<double>(bench::Allocations() - bench::Frees() - blocksBefore) / kBuilt;
    bytes += static_cast<double>(bench::LiveBytes() - bytesBefore) / kBuilt;
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["objects/enemy"] = objects / runs;
  state.counters["blocks/enemy"] = blocks / runs;
  state.counters["bytes/enemy"] = bytes / runs;
}

BENCHMARK(BM_BattleFrame)
    ->ArgNames({"enemies", "speed"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Args({10000, 1})
    ->Args({100, 3})
    ->Args({1000, 3})
    ->Args({5000, 3})
    ->Args({10000, 3})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyFootprint)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeBattle)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
