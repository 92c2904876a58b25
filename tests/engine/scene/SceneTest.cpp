/*
 * Checks what a scene promises about its objects: the order of their hooks, which ones the frame
 * updates, when destruction takes effect, how lookups and transforms follow the hierarchy, and
 * what a pooled object keeps between lives. Most tests build objects first, call Begin to release
 * the waiting hooks, then step whole frames. A component that writes each hook to the fixture's
 * log turns order into a list of strings to compare. Tests that need a pool register a template,
 * which the pool calls when it has to build, and clear it at the end.
 */
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/ObjectPool.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// Records every hook it receives, with the name of its object, into a shared log.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* sink) : log(sink) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // The object's name is read when the hook runs, so the object must still be intact in OnDisable
  // and OnDestroy.
  void Note(const char* hook) { log->push_back(gameObject()->name + "." + hook); }
  std::vector<std::string>* log;
};

}  // namespace

TEST_F(SceneTest, LifecycleRunsInOrderAndAwakeWaitsForBegin) {
  GameObject* a = scene.CreateObject("a");
  a->AddComponent<Recorder>(&log);
  GameObject* b = scene.CreateObject("b");
  b->AddComponent<Recorder>(&log);
  EXPECT_TRUE(log.empty()) << "hooks must wait until the scene is built";

  scene.Begin();
  Frames(1);
  // Each phase goes over both objects before the next one begins, so b is awake before a is
  // enabled, and both have started before either updates.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "a.Start", "b.Start",
                                           "a.Update", "b.Update"}));
}

TEST_F(SceneTest, InactiveObjectIsAwokenOnFirstActivationAndNotUpdated) {
  GameObject* parent = scene.CreateObject("p");
  GameObject* child = parent->CreateChild("c");
  child->AddComponent<Recorder>(&log);
  // Only the parent is switched off. The child's own switch stays on, so this tests activity
  // inherited through the hierarchy.
  parent->SetActive(false);
  scene.Begin();
  Frames(2);
  EXPECT_TRUE(log.empty());

  parent->SetActive(true);
  // Awake and OnEnable run inside the SetActive call, before any frame. Start is left to the next
  // frame, where it comes just before the first Update.
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  EXPECT_TRUE(child->activeInHierarchy());
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Start", "c.Update"}));

  log.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake runs only once";
}

// The walks skip the components of inactive objects without reading them; each way an object comes
// back to active (its own switch, a parent's, a new parent, a hook undoing a switch-off, a pool's
// reserve built while the scene runs) brings it back to the walk, in its old place.
TEST_F(SceneTest, ComponentsOfObjectsSwitchedOffComeBackToTheWalkInTheirPlace) {
  GameObject* first = scene.CreateObject("first");
  first->AddComponent<Recorder>(&log);
  GameObject* holder = scene.CreateObject("holder");
  GameObject* child = holder->CreateChild("child");
  child->AddComponent<Recorder>(&log);
  GameObject* last = scene.CreateObject("last");
  last->AddComponent<Recorder>(&log);
  scene.Begin();
  Frames(1);
  // Steps one frame and returns the names of the objects updated in it, in walk order. Other hooks
  // are filtered out, such as the Start that the late reserve gets in its first frame.
  auto updates = [&] {
    log.clear();
    Frames(1);
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.ends_with(".Update")) out.push_back(line.substr(0, line.find('.')));
    return out;
  };
  using Names = std::vector<std::string>;
  const Names all{"first", "child", "last"};

  child->SetActive(false);
  EXPECT_EQ(updates(), (Names{"first", "last"}));
  child->SetActive(true);
  EXPECT_EQ(updates(), all) << "its own switch";

  holder->SetActive(false);
  EXPECT_EQ(updates(), (Names{"first", "last"}));
  holder->SetActive(true);
  EXPECT_EQ(updates(), all) << "its parent's switch";

  holder->SetActive(false);
  // The child's own switch is still on, so leaving the inactive parent makes it active at once. It
  // keeps its place between first and last even though it is now a root.
  child->transform()->SetParent(nullptr);
  EXPECT_EQ(updates(), all) << "out from under an inactive parent";
  child->transform()->SetParent(holder->transform());
  EXPECT_EQ(updates(), (Names{"first", "last"}));
  // Makes the child active again, so that the switch-off below really runs its OnDisable.
  holder->SetActive(true);

  // A hook switching its object back on while it is being switched off.
  class Stubborn : public Component {
   public:
    // Runs inside the SetActive(false) that is still under way, so the scene has to cope with the
    // nested call and end with the object active and in the walk.
    void OnDisable() override { gameObject()->SetActive(true); }
  };
  child->AddComponent<Stubborn>();
  child->SetActive(false);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(updates(), all) << "switched back on by a hook";

  // Built inactive while the scene runs, like a pool's reserve: nothing until it is switched on.
  GameObject* reserve = scene.CreateObject("reserve");
  // Off before the component is added: the scene is already running, so hooks on an active object
  // would not wait for Begin.
  reserve->SetActive(false);
  reserve->AddComponent<Recorder>(&log);
  EXPECT_EQ(updates(), all);
  reserve->SetActive(true);
  // The reserve comes last because its component was added last; being switched on late does not
  // matter.
  EXPECT_EQ(updates(), (Names{"first", "child", "last", "reserve"}));
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrame) {

  class SelfDestroyer : public Component {
   public:
    // Called in the middle of the update walk, so the scene may only note the request here.
    // Freeing the object now would pull it out from under the walk.
    void Update() override { scene().Destroy(gameObject()); }
  };
  GameObject* doomed = scene.CreateObject("doomed");
  doomed->AddComponent<SelfDestroyer>();
  // Added after the destroyer, so its Update comes after the request to destroy.
  doomed->AddComponent<Recorder>(&log);
  GameObject* child = doomed->CreateChild("kid");
  child->AddComponent<Recorder>(&log);
  // Kept because the pointer is no longer valid after the frame; the id can still be looked up.
  uint64_t id = doomed->id();
  scene.Begin();
  // Drops the Awake and OnEnable lines that Begin has just logged, leaving the frame alone to be
  // compared.
  log.clear();
  Frames(1);
  EXPECT_EQ(scene.FindById(id), nullptr);
  EXPECT_EQ(scene.FindObject("kid"), nullptr);
  // The recorder after the destroyer still updated this frame, then both objects got their hooks.
  EXPECT_EQ(log, (std::vector<std::string>{"doomed.Start", "kid.Start", "doomed.Update", "kid.Update",
                                           "doomed.OnDisable", "doomed.OnDestroy", "kid.OnDisable", "kid.OnDestroy"}));
}

TEST_F(SceneTest, DestroyChildrenSwitchesThemOffAtOnceAndKeepsTheParent) {
  GameObject* holder = scene.CreateObject("holder");
  GameObject* a = holder->CreateChild("a");
  GameObject* b = holder->CreateChild("b");
  // A level deeper, to show that the whole subtree goes and not just the direct children.
  b->CreateChild("grandchild");
  const uint64_t ida = a->id(), idb = b->id();
  scene.Begin();
  // Works in two steps: the children are inactive as soon as the call returns, but they are
  // removed at the end of the next frame, so a and b may still be read until then.
  scene.DestroyChildren(holder);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  Frames(1);
  EXPECT_EQ(scene.FindById(ida), nullptr);
  EXPECT_EQ(scene.FindById(idb), nullptr);
  EXPECT_EQ(scene.FindObject("grandchild", true), nullptr);
  EXPECT_TRUE(holder->transform()->children().empty());
  EXPECT_EQ(scene.FindObject("holder"), holder);
}

// A child destroyed first and its parent after it in the same frame: each object's hooks run once
// and nothing is freed twice (the sanitizer build catches a second free).
TEST_F(SceneTest, AChildDestroyedBeforeItsParentInOneFrameGoesOnce) {
  GameObject* parent = scene.CreateObject("parent");
  parent->AddComponent<Recorder>(&log);
  GameObject* child = parent->CreateChild("kid");
  child->AddComponent<Recorder>(&log);
  scene.Begin();
  Frames(1);
  log.clear();
  // The child is queued on its own and is reached again through its parent. Its hooks come first
  // because it was requested first, whereas a child taken along by its parent alone gets them
  // after the parent's.
  scene.Destroy(child);
  scene.Destroy(parent);
  Frames(1);
  EXPECT_EQ(scene.FindObject("parent", true), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"parent.Update", "kid.Update", "kid.OnDisable", "kid.OnDestroy",
                                           "parent.OnDisable", "parent.OnDestroy"}));
}

TEST_F(SceneTest, FindPathMatchesNestedNamesInSceneOrder) {
  GameObject* view = scene.CreateObject("FactoryView");
  GameObject* list = view->CreateChild("List");
  GameObject* row = list->CreateChild("UpgradeItem:ATK");
  GameObject* other = scene.CreateObject("GameView");
  other->CreateChild("UpgradeItem:ATK");
  scene.Begin();

  // List lies between the two names, so a path matches descendants at any depth and its parts need
  // not be parent and direct child.
  EXPECT_EQ(scene.FindPath("FactoryView/UpgradeItem:ATK"), row);
  EXPECT_EQ(scene.FindPath("UpgradeItem:ATK"), row) << "first match in scene order";
  // Both names exist, but List is under FactoryView, so the order of nesting has to hold as well.
  EXPECT_EQ(scene.FindPath("GameView/List"), nullptr);
  // The row's own switch stays on; it is its inactive parent that keeps it from matching.
  list->SetActive(false);
  EXPECT_NE(scene.FindPath("UpgradeItem:ATK"), row) << "inactive objects do not match";
}

TEST_F(SceneTest, TransformComposesParentPositionRotationAndScale) {
  GameObject* parent = scene.CreateObject("p");
  parent->transform()->localPosition = {10, 0, 0};
  parent->transform()->localRotation = 90;
  parent->transform()->localScale = {2, 2, 1};
  GameObject* child = parent->CreateChild("c");
  child->transform()->localPosition = {1, 0, 0};
  // Scale comes first, then rotation, then position: (1, 0) doubled is (2, 0), turned by 90
  // degrees is (0, 2), and moved by 10 is (10, 2).
  Vector3 world = child->transform()->position();
  EXPECT_NEAR(world.x, 10, 1e-5);
  EXPECT_NEAR(world.y, 2, 1e-5);
  // Takes a world position and has to undo the parent's steps in reverse: (0, 0) less 10 is (-10,
  // 0), turned back is (0, 10), and halved is a local (0, 5).
  child->transform()->SetPosition({0, 0, 0});
  EXPECT_NEAR(child->transform()->position().x, 0, 1e-5);
  EXPECT_NEAR(child->transform()->position().y, 0, 1e-5);
}

TEST_F(SceneTest, PoolReusesDespawnedObjects) {
  int built = 0;
  ObjectPool::RegisterTemplate("Prefabs/TestThing", [&built](Scene& s) {
    ++built;
    GameObject* o = s.CreateObject("thing");
    o->SetActive(false);
    return o;
  });
  scene.Begin();
  GameObject* first = scene.pool().Spawn("Prefabs/TestThing", {1, 2, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 0));
  scene.pool().Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  GameObject* second = scene.pool().Spawn("Prefabs/TestThing", {3, 4, 0});
  EXPECT_EQ(second, first);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(scene.pool().Spawn("Prefabs/NoSuchTemplate", {}), nullptr);

  // Read before the object goes. The ids are compared below and not the pointers, since a new
  // object may be built in the memory the old one gave back.
  uint64_t destroyedId = second->id();
  scene.Destroy(second);
  // Destruction waits for the end of the frame, so the pool is asked again only after one has
  // passed.
  Frames(1);
  GameObject* third = scene.pool().Spawn("Prefabs/TestThing", {});
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third->id(), destroyedId) << "a destroyed object is never handed out again";
  EXPECT_EQ(built, 2);
  // The template refers to the local count, so it must not stay registered beyond this test.
  ObjectPool::ClearTemplates();
}

namespace {
class Idler : public Component {};
}  // namespace

TEST_F(SceneTest, ADespawnEndsTheLifeOfTheObjectAndItsChildren) {
  ObjectPool::RegisterTemplate("Prefabs/TestParent", [](Scene& s) {
    GameObject* o = s.CreateObject("parent");
    o->AddComponent<Idler>();
    o->CreateChild("child");
    o->SetActive(false);
    return o;
  });
  scene.Begin();
  GameObject* object = scene.pool().Spawn("Prefabs/TestParent", {});
  GameObject* child = object->Find("child");
  // An id names one life of an object, not the object itself, so both are noted before the despawn
  // replaces them.
  const uint64_t objectLife = object->id(), childLife = child->id();
  auto* idler = object->GetComponent<Idler>();
  int ticks = 0;
  auto tick = [&ticks]() -> Routine {
    while (true) {
      co_await NextFrame();
      ++ticks;
    }
  };
  RoutineHandle routine = idler->StartRoutine(tick());
  scene.tweens().MoveLocal(child->transform(), {5, 0, 0}, 1.0f);
  // Six frames are a tenth of the one-second tween, so the child is caught part of the way.
  Frames(6);
  const Vector3 childAt = child->transform()->localPosition;
  // Proves that the tween was moving the child; otherwise an unchanged position later on would
  // show nothing.
  ASSERT_GT(childAt.x, 0);

  scene.pool().Despawn(object);
  EXPECT_EQ(scene.FindById(objectLife), nullptr);  // references from the last life find nothing
  EXPECT_EQ(scene.FindById(childLife), nullptr);
  // The despawned objects already have their new ids and can be found by them while they wait in
  // the pool.
  EXPECT_EQ(scene.FindById(object->id()), object);
  EXPECT_EQ(scene.FindById(child->id()), child);
  EXPECT_FALSE(scene.routines().IsRunning(routine));
  const int ticksThen = ticks;
  // Long enough for the rest of the tween to play out and for the routine to tick 60 times, had
  // either survived.
  Frames(60);
  EXPECT_EQ(child->transform()->localPosition, childAt);  // its tween is gone
  EXPECT_EQ(ticks, ticksThen);

  const uint64_t nextLife = object->id();
  EXPECT_EQ(scene.pool().Spawn("Prefabs/TestParent", {}), object);
  // The id changes at the despawn and not at the spawn, so the one read while the object was free
  // stays valid for its next life.
  EXPECT_EQ(object->id(), nextLife);
  EXPECT_EQ(scene.routines().CountOf(idler), 0u);
  EXPECT_EQ(scene.pool().SpawnedCount("Prefabs/TestParent"), 1u);
  EXPECT_EQ(scene.pool().FreeCount("Prefabs/TestParent"), 0u);
  ObjectPool::ClearTemplates();
}
