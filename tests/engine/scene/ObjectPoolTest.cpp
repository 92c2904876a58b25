// Reserving a pool ahead: instances built inactive whose hooks wait for their first spawn, handed
// out like the ones a growing pool builds.

#include "engine/scene/ObjectPool.h"

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// One set of counters shared by the instances a test builds, so the numbers are totals over the
// whole pool and not per object.
struct Hooks {
  int awake = 0, enabled = 0, disabled = 0;
};

class Counted : public Component {
 public:
  explicit Counted(Hooks& h) : hooks(h) {}
  void Awake() override { ++hooks.awake; }
  void OnEnable() override { ++hooks.enabled; }
  void OnDisable() override { ++hooks.disabled; }

 private:
  Hooks& hooks;
};

constexpr const char* kThing = "Prefabs/ReservedThing";

class ObjectPoolTest : public SceneTest {
 protected:
  ObjectPoolTest() {
    // The template is built from the fixture's own state: each build raises the count, which lets
    // a test tell a reused object from a new one.
    ObjectPool::RegisterTemplate(kThing, [this](Scene& s) {
      ++built;
      GameObject* o = s.CreateObject("thing");
      // Switched off before the component is added, so Awake and OnEnable stay pending until a
      // spawn activates the object. Added while the object was active, the hooks would run during
      // the reserve and the zero counts below would fail.
      o->SetActive(false);
      o->AddComponent<Counted>(hooks);
      return o;
    });
    scene.Begin();
  }
  // Registration is static and outlives the fixture, while the template captures this; left
  // registered, it would point at a destroyed fixture.
  ~ObjectPoolTest() override { ObjectPool::ClearTemplates(); }

  int built = 0;
  Hooks hooks;
};

TEST_F(ObjectPoolTest, AReservedInstanceWakesOnceAtItsFirstSpawn) {
  EXPECT_EQ(scene.pool().Reserve(kThing, 3), 3u);
  EXPECT_EQ(built, 3);
  EXPECT_EQ(scene.pool().FreeCount(kThing), 3u);
  EXPECT_EQ(scene.pool().SpawnedCount(kThing), 0u);
  EXPECT_EQ(hooks.awake, 0) << "nothing runs until it is spawned";
  EXPECT_EQ(hooks.enabled, 0);
  Frames(2);
  EXPECT_EQ(hooks.awake, 0);

  GameObject* o = scene.pool().Spawn(kThing, {1, 2, 0});
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->transform()->position(), Vector3(1, 2, 0));
  EXPECT_EQ(hooks.awake, 1);
  EXPECT_EQ(hooks.enabled, 1);
  scene.pool().Despawn(o);
  // Two untouched reserved instances are free as well, so getting o back shows that the last
  // object returned is the first handed out.
  EXPECT_EQ(scene.pool().Spawn(kThing, {}), o);
  EXPECT_EQ(hooks.awake, 1) << "Awake once per object, not per spawn";
  EXPECT_EQ(hooks.enabled, 2);
  EXPECT_EQ(built, 3) << "the spawns took reserved instances";
}

TEST_F(ObjectPoolTest, ReserveCountsTheInstancesOutAndBuildsOnlyTheMissingOnes) {
  GameObject* out = scene.pool().Spawn(kThing, {});
  // The number asked for is a total, free and spawned together: 4 wanted less 1 out leaves 3 to
  // build, and the return value is the number built.
  EXPECT_EQ(scene.pool().Reserve(kThing, 4), 3u) << "one is out already";
  EXPECT_EQ(scene.pool().Reserve(kThing, 4), 0u);
  EXPECT_EQ(scene.pool().Reserve(kThing, 2), 0u) << "a reserve never shrinks the pool";
  EXPECT_EQ(scene.pool().FreeCount(kThing), 3u);
  EXPECT_TRUE(out->activeSelf());
  // Takes the three reserved ones, so built stays at 1 + 3 = 4 and the next spawn has to build.
  for (int i = 0; i < 3; ++i) scene.pool().Spawn(kThing, {});
  EXPECT_EQ(built, 4);
  scene.pool().Spawn(kThing, {});
  EXPECT_EQ(built, 5) << "past the reserve the pool grows as before";
  EXPECT_EQ(scene.pool().Reserve("Prefabs/NoSuchTemplate", 3), 0u);
}

// A pool whose objects come and go grows ahead when its free ones run out, by an eighth; one
// filled once (a list) or a small one grows one at a time.
TEST_F(ObjectPoolTest, APoolThatHandsObjectsBackGrowsAheadByAnEighth) {
  std::vector<GameObject*> out;
  for (int i = 0; i < 40; ++i) out.push_back(scene.pool().Spawn(kThing, {}));
  EXPECT_EQ(built, 40) << "never handed back: one at a time";
  scene.pool().Despawn(out.back());
  out.pop_back();
  EXPECT_EQ(scene.pool().Spawn(kThing, {}) != nullptr, true);  // the one handed back
  EXPECT_EQ(built, 45) << "the last free one taken: 40 out, five more built ahead";
  EXPECT_EQ(scene.pool().FreeCount(kThing), 5u);
  EXPECT_EQ(hooks.awake, 40) << "the ones built ahead wait for their first spawn";
  // Takes four of the five built ahead. One is still free, so nothing is built yet.
  for (int i = 0; i < 4; ++i) scene.pool().Spawn(kThing, {});
  EXPECT_EQ(built, 45);
  // Takes the last free one, which triggers the growth: 45 / 8 rounds down to 5, so 45 becomes 50.
  scene.pool().Spawn(kThing, {});
  EXPECT_EQ(built, 50) << "45 out: another eighth";
}

TEST_F(ObjectPoolTest, ASmallPoolGrowsOneAtATime) {
  GameObject* a = scene.pool().Spawn(kThing, {});
  scene.pool().Despawn(a);
  // The first spawn reuses a and the others build one each, so the pool ends one object short of
  // kAheadFrom. Although it has had an object handed back, it builds nothing ahead.
  for (int i = 0; i < static_cast<int>(ObjectPool::kAheadFrom) - 1; ++i) scene.pool().Spawn(kThing, {});
  EXPECT_EQ(built, static_cast<int>(ObjectPool::kAheadFrom) - 1);
  EXPECT_EQ(scene.pool().FreeCount(kThing), 0u);
}

// A reserved pool and a grown one hand out their objects in the same order, so reserving ahead
// does not change which object a battle's spawns get.
TEST(ObjectPoolOrderTest, AReservedPoolHandsOutLikeAGrownOne) {
  // Plays the same spawns and despawns on a fresh scene and returns the build number of each
  // object handed out. Build numbers can be compared between the two runs, where addresses could
  // not.
  auto run = [](bool reserve) {
    Time::Reset();
    Scene scene;
    std::vector<uint64_t> order;  // the build order of each object handed out
    uint64_t next = 0;
    std::vector<std::pair<GameObject*, uint64_t>> index;
    ObjectPool::RegisterTemplate(kThing, [&](Scene& s) {
      GameObject* o = s.CreateObject("thing");
      o->SetActive(false);
      index.emplace_back(o, next++);
      return o;
    });
    scene.Begin();
    // Eight is just what the run needs: ten spawns less the two objects handed back.
    if (reserve) scene.pool().Reserve(kThing, 8);
    std::vector<GameObject*> live;
    auto spawn = [&] {
      GameObject* o = scene.pool().Spawn(kThing, {});
      live.push_back(o);
      for (auto& [object, n] : index)
        if (object == o) order.push_back(n);
    };
    for (int i = 0; i < 5; ++i) spawn();
    // Two go back, in a known order, so the next spawns have to pick between returned objects and
    // ones not yet used.
    scene.pool().Despawn(live[1]);
    scene.pool().Despawn(live[3]);
    for (int i = 0; i < 5; ++i) spawn();
    // The template refers to locals of this run, so it has to go before they do.
    ObjectPool::ClearTemplates();
    return order;
  };
  EXPECT_EQ(run(true), run(false));
}

TEST_F(ObjectPoolTest, AReservedInstanceDestroyedIsNeverHandedOut) {
  scene.pool().Reserve(kThing, 2);
  GameObject* a = scene.pool().Spawn(kThing, {});
  GameObject* b = scene.pool().Spawn(kThing, {});
  // Handed back first and destroyed after, so the object is in the free list when it dies. The
  // frame that follows carries out the destruction, and the pool must have dropped it by then.
  scene.pool().Despawn(b);
  scene.Destroy(b);
  Frames(1);
  EXPECT_EQ(scene.pool().FreeCount(kThing), 0u);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_NE(scene.pool().Spawn(kThing, {}), nullptr);
  EXPECT_EQ(built, 3) << "the destroyed one was forgotten: a new one is built";
}

}  // namespace
