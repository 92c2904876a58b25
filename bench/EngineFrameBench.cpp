// Per-frame cost of the engine (Scene::Step) in a battle-like scene at the fastest battle speed.
// Every object has a collider and moves every frame: enemies walk at the turret and start again
// from the edge when they reach it; projectiles (bodies) fly out from the turret and are despawned
// by their first hit or by leaving the map, then fired again, as the pool does; the turret makes
// one range query per ten objects, the way targeting and explosions look for enemies.
//
// BM_EngineFrame keeps the crowd's density fixed: every 1,000 objects get a battle map of their own
// (10 x 18, side by side, each with its turret at its centre), so the work per object is constant
// and the time per frame should grow linearly, 10,000 objects about ten times 1,000.
// BM_EngineFrameOnBattleMap packs every count onto one map, where contacts and query hits per object
// grow with the crowd as well.

#include <algorithm>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "CrowdMap.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Collider2D;
using engine::Component;
using engine::GameObject;
using engine::Random;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

constexpr int kEnemyLayer = 8;
constexpr int kProjectileLayer = 9;
constexpr float kTowerRadius = 1.5f;
constexpr float kProjectileSpeed = 12.0f;

using Map = bench::CrowdMap;

struct Tally {
  long hits = 0;
  long found = 0;
};

// Walks at its map's turret; on arrival it starts again from the edge, as a new enemy would.
class Walker : public Component {
 public:
  Walker(const Map& m, float s) : map(m), speed(s) {}
  void Update() override {
    Vector3& p = transform()->localPosition;
    Vector2 toCentre = map.centre - p.xy();
    float distance = toCentre.Magnitude();
    if (distance < kTowerRadius) {
      p = Vector3(map.OnEdge());
      gameObject()->GetComponent<Collider2D>()->ResetSweep();
      return;
    }
    p += Vector3(toCentre * (speed * Time::deltaTime / distance));
  }

 private:
  const Map& map;
  float speed;
};

// Flies straight on; a hit or the map's edge sends it back to the pool.
class Projectile : public Component {
 public:
  Projectile(const Map& m, Tally& t) : map(m), tally(t) {}
  void Update() override {
    Vector3& p = transform()->localPosition;
    p += Vector3(velocity * Time::deltaTime);
    if (!map.Contains(p.xy())) gameObject()->SetActive(false);
  }
  void OnTriggerEnter(Collider2D& other) override {
    if (other.gameObject()->tag != "Enemy") return;
    ++tally.hits;
    gameObject()->SetActive(false);
  }
  Vector2 velocity;

 private:
  const Map& map;
  Tally& tally;
};

// Fires every projectile back in the pool and looks for enemies around its map.
class Turret : public Component {
 public:
  Turret(const Map& m, Tally& t, int q) : map(m), tally(t), queries(q) {}
  void Update() override {
    for (Projectile* p : magazine) {
      GameObject* o = p->gameObject();
      if (o->activeSelf()) continue;
      o->transform()->localPosition = Vector3(map.centre);
      p->velocity = Vector2{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)}.Normalized() * kProjectileSpeed;
      o->SetActive(true);
    }
    int mask = engine::Physics2D::LayerMask({kEnemyLayer});
    for (int i = 0; i < queries; ++i)
      tally.found += static_cast<long>(scene().physics().OverlapCircleAll(map.Inside(), 1.0f, results, mask));
  }
  std::vector<Projectile*> magazine;

 private:
  const Map& map;
  Tally& tally;
  int queries;
  std::vector<Collider2D*> results;
};

void Build(engine::Scene& scene, const std::vector<Map>& maps, Tally& tally, int count) {
  int perMap = count / static_cast<int>(maps.size());
  for (const Map& map : maps) {
    int projectiles = std::max(1, perMap / 20);
    Turret* turret = scene.CreateObject("Turret")->AddComponent<Turret>(map, tally, std::max(1, perMap / 10));
    for (int i = 0; i < perMap - projectiles; ++i) {
      GameObject* o = scene.CreateObject("Enemy");
      o->tag = "Enemy";
      o->layer = kEnemyLayer;
      o->transform()->localPosition = Vector3(map.Inside());
      o->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
      o->AddComponent<Walker>(map, Random::Range(0.5f, 1.5f));
    }
    for (int i = 0; i < projectiles; ++i) {
      GameObject* o = scene.CreateObject("Projectile");
      o->layer = kProjectileLayer;
      auto* collider = o->AddComponent<engine::CircleCollider2D>();
      collider->radius = 0.1f;
      collider->hasBody = true;
      turret->magazine.push_back(o->AddComponent<Projectile>(map, tally));
      o->SetActive(false);
    }
  }
}

void RunFrames(benchmark::State& state, const std::vector<Map>& maps) {
  int count = static_cast<int>(state.range(0));
  Time::Reset();
  Time::timeScale = 5;
  Random::InitState(1);
  Tally tally;
  {
    engine::Scene scene;
    Build(scene, maps, tally, count);
    for (int i = 0; i < 240; ++i) scene.Step(Time::kFrameStep);  // into the steady state
    tally = {};
    for (auto _ : state) scene.Step(Time::kFrameStep);
  }
  Time::Reset();
  auto perFrame = benchmark::Counter::kAvgIterations;
  state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(tally.hits), perFrame);
  state.counters["found/frame"] = benchmark::Counter(static_cast<double>(tally.found), perFrame);
  state.counters["us/object"] = benchmark::Counter(1e-6 * count, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

void BM_EngineFrame(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  int mapCount = std::max(1, count / 1000);
  // Fewer than 1,000 objects get a map shrunk to the same density.
  float scale = std::sqrt(std::min(1.0f, static_cast<float>(count) / 1000.0f));
  std::vector<Map> maps;
  for (int i = 0; i < mapCount; ++i) maps.push_back({{i * 10.0f * scale, 0}, 5 * scale, 9 * scale});
  RunFrames(state, maps);
}

void BM_EngineFrameOnBattleMap(benchmark::State& state) { RunFrames(state, {Map{{0, 0}, 5, 9}}); }

BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameOnBattleMap)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
