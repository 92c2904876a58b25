// Cost of the physics step alone (Physics2D::Step), and of the range queries between steps, in a
// battle-like crowd: walkers (body-less circles, the enemies) head for their map's turret at 0.5 to
// 1.5 units a second and start again from the edge when they arrive; shots (bodies, 5 % of the crowd)
// fly out at 12 units a second, and a hit or the map's edge sends them back to the pool, which fires
// them again the next frame. Every 1,000 colliders get a 10 x 18 map of their own, side by side, so
// the work per collider is constant and 10,000 should cost about ten times 1,000.
//
// The moves are made outside the timed region (they stand for the frame's updates); the timed part is
// the Step, or the Step plus one query per ten colliders. allocs/frame counts operator new calls in the
// timed part: a steady crowd should need none.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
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
constexpr int kShotLayer = 9;
constexpr float kTowerRadius = 1.5f;
constexpr float kShotSpeed = 12.0f;

using Map = bench::CrowdMap;

// A shot's hit sends it back to the pool from inside the trigger handler, as the game's do.
class Shot : public Component {
 public:
  void OnTriggerEnter(Collider2D& other) override {
    if (other.gameObject()->layer != kEnemyLayer) return;
    ++*hits;
    gameObject()->SetActive(false);
  }
  long* hits = nullptr;
  Vector2 velocity;
  const Map* map = nullptr;
};

struct Walker {
  GameObject* object;
  Collider2D* collider;
  const Map* map;
  float speed;
};

struct Crowd {
  engine::Scene scene;
  std::vector<Map> maps;
  std::vector<Walker> walkers;
  std::vector<Shot*> shots;
  std::vector<Collider2D*> results;
  long hits = 0;
  long found = 0;

  explicit Crowd(int count) {
    scene.physics().SetLayerCollision(kEnemyLayer, kEnemyLayer, false);
    scene.physics().SetLayerCollision(kShotLayer, kShotLayer, false);
    int mapCount = std::max(1, count / 1000);
    for (int m = 0; m < mapCount; ++m) maps.push_back({{m * 10.0f, 0}});
    int perMap = count / mapCount;
    for (const Map& map : maps) {
      int shotCount = std::max(1, perMap / 20);
      for (int i = 0; i < perMap - shotCount; ++i) {
        GameObject* o = scene.CreateObject("Enemy");
        o->layer = kEnemyLayer;
        o->transform()->localPosition = Vector3(map.Inside());
        auto* c = o->AddComponent<engine::CircleCollider2D>();
        c->radius = 0.3f;
        walkers.push_back({o, c, &map, Random::Range(0.5f, 1.5f)});
      }
      for (int i = 0; i < shotCount; ++i) {
        GameObject* o = scene.CreateObject("Shot");
        o->layer = kShotLayer;
        auto* c = o->AddComponent<engine::CircleCollider2D>();
        c->radius = 0.1f;
        c->hasBody = true;
        Shot* s = o->AddComponent<Shot>();
        s->hits = &hits;
        s->map = &map;
        shots.push_back(s);
        o->SetActive(false);
      }
    }
    scene.Begin();  // enables the colliders, as the first frame would
  }

  // The frame's updates: everything moves, spent shots are fired again.
  void Move() {
    float dt = Time::deltaTime;
    for (Walker& w : walkers) {
      Vector3& p = w.object->transform()->localPosition;
      Vector2 toCentre = w.map->centre - p.xy();
      float distance = toCentre.Magnitude();
      if (distance < kTowerRadius) {
        p = Vector3(w.map->OnEdge());
        w.collider->ResetSweep();
        continue;
      }
      p += Vector3(toCentre * (w.speed * dt / distance));
    }
    for (Shot* s : shots) {
      GameObject* o = s->gameObject();
      Vector3& p = o->transform()->localPosition;
      if (!o->activeSelf()) {
        p = Vector3(s->map->centre);
        s->velocity = Vector2{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)}.Normalized() * kShotSpeed;
        o->SetActive(true);
        continue;
      }
      p += Vector3(s->velocity * dt);
      if (!s->map->Contains(p.xy())) o->SetActive(false);
    }
  }

  void Query(int count) {
    int mask = engine::Physics2D::LayerMask({kEnemyLayer});
    for (int i = 0; i < count; ++i) {
      const Map& map = maps[static_cast<size_t>(i) % maps.size()];
      found += static_cast<long>(scene.physics().OverlapCircleAll(map.Inside(), 1.0f, results, mask));
    }
  }
};

void Run(benchmark::State& state, bool withQueries) {
  int count = static_cast<int>(state.range(0));
  Time::Reset();
  Time::deltaTime = Time::kFrameStep;
  Random::InitState(1);
  long allocated = 0;
  {
    Crowd crowd(count);
    auto frame = [&] {
      crowd.Move();
      if (withQueries) crowd.Query(count / 10);
      crowd.scene.physics().Step();
    };
    // Into the steady state: a walker takes up to ten seconds to reach its turret.
    for (int i = 0; i < 1200; ++i) frame();
    crowd.hits = crowd.found = 0;
    for (auto _ : state) {
      state.PauseTiming();
      crowd.Move();
      state.ResumeTiming();
      const auto before = static_cast<long>(bench::Allocations());
      if (withQueries) crowd.Query(count / 10);
      crowd.scene.physics().Step();
      allocated += static_cast<long>(bench::Allocations()) - before;
    }
    auto perFrame = benchmark::Counter::kAvgIterations;
    state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(crowd.hits), perFrame);
    state.counters["contacts"] = static_cast<double>(crowd.scene.physics().contactCount());
    if (withQueries) state.counters["found/frame"] = benchmark::Counter(static_cast<double>(crowd.found), perFrame);
  }
  Time::Reset();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsStep(benchmark::State& state) { Run(state, false); }
void BM_PhysicsStepAndQueries(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepAndQueries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
