// The scene's bookkeeping under churn: the frame walks only components with a Start or an Update of
// their own, destroyed objects leave gaps in its lists that are closed later, and the routine
// scheduler collects ended routines lazily. None of it may change what runs, or in which order.
// Objects and components are packed by size, so that a crowd lies in memory in the order it is walked.

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/BlockCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Ticker : public Component {
 public:
  explicit Ticker(std::vector<std::string>* sink) : log(sink) {}
  void Start() override { log->push_back(gameObject()->name + ".Start"); }
  void Update() override { log->push_back(gameObject()->name); }

 private:
  std::vector<std::string>* log;
};

// An Update the scene cannot name from outside (private): it must still run.
class HiddenUpdate : public Component {
 public:
  explicit HiddenUpdate(int* count) : updates(count) {}

 private:
  void Update() override { ++*updates; }
  int* updates;
};

// Neither Start nor Update: only its enable hooks run.
class Passive : public Component {
 public:
  explicit Passive(int* count) : enables(count) {}
  void OnEnable() override { ++*enables; }

 private:
  int* enables;
};

// Reads its object from its destructor, as a component tidying up after itself may.
class NameOnDestroy : public Component {
 public:
  explicit NameOnDestroy(std::vector<std::string>* sink) : log(sink) {}
  ~NameOnDestroy() override { log->push_back(gameObject()->name + "@" + std::to_string(transform()->localPosition.x)); }

 private:
  std::vector<std::string>* log;
};

// Larger than the others, so its blocks come from a size of their own.
class Wide : public Component {
 public:
  char payload[100] = {};
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPacked = false;  // every block comes from the heap, to catch use after free
#else
constexpr bool kPacked = true;
#endif

// The gaps between consecutive addresses.
template <typename T>
std::vector<intptr_t> Gaps(const std::vector<T*>& items) {
  std::vector<intptr_t> gaps;
  for (size_t i = 1; i < items.size(); ++i)
    gaps.push_back(reinterpret_cast<intptr_t>(items[i]) - reinterpret_cast<intptr_t>(items[i - 1]));
  return gaps;
}

}  // namespace

// Each test runs on a thread of its own: the packed blocks are per thread, so it starts with none.
TEST(PackedBlocksTest, ASizeTakenInARowLiesSideBySideAndAGivenBackBlockIsReused) {
  if (!kPacked) GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
  std::thread([] {
    struct Case {
      size_t size, step;
    };
    for (Case c : {Case{1, 16}, Case{24, 32}, Case{200, 208}, Case{4096, 4096}}) {
      SCOPED_TRACE(c.size);
      std::vector<char*> taken;
      for (int i = 0; i < 32; ++i) {
        taken.push_back(static_cast<char*>(blocks::TakePacked(c.size)));
        std::memset(taken.back(), i, c.size);
      }
      EXPECT_EQ(reinterpret_cast<uintptr_t>(taken[0]) % 64, 0u);
      EXPECT_EQ(Gaps(taken), std::vector<intptr_t>(31, static_cast<intptr_t>(c.step)));
      for (int i = 0; i < 32; ++i) EXPECT_EQ(taken[static_cast<size_t>(i)][c.size - 1], static_cast<char>(i));
      blocks::GivePacked(taken[5], c.size);
      EXPECT_EQ(blocks::TakePacked(c.size), taken[5]);
      for (char* b : taken) blocks::GivePacked(b, c.size);
    }
    // Past the largest size: the plain heap, given back to it.
    void* big = blocks::TakePacked(5000);
    std::memset(big, 1, 5000);
    blocks::GivePacked(big, 5000);
    blocks::GivePacked(nullptr, 64);
  }).join();
}

TEST(PackedBlocksTest, ACrowdsObjectsAndEachKindOfItsComponentsLieInCreationOrder) {
  if (!kPacked) GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
  std::thread([] {
    Scene scene;
    std::vector<std::string> sink;
    std::vector<GameObject*> objects;
    std::vector<Ticker*> tickers;
    std::vector<Wide*> wides;
    // Two kinds of component added in turn, as a crowd's templates do, each with its own object.
    for (int i = 0; i < 16; ++i) {
      objects.push_back(scene.CreateObject("o" + std::to_string(i)));
      tickers.push_back(objects.back()->AddComponent<Ticker>(&sink));
      wides.push_back(objects.back()->AddComponent<Wide>());
    }
    // Each at the next place of its size: the step is the size rounded up to 16 bytes.
    auto rounded = [](size_t size) { return static_cast<intptr_t>((size + 15) / 16 * 16); };
    EXPECT_EQ(Gaps(objects), std::vector<intptr_t>(15, rounded(sizeof(GameObject))));
    EXPECT_EQ(Gaps(tickers), std::vector<intptr_t>(15, rounded(sizeof(Ticker))));
    EXPECT_EQ(Gaps(wides), std::vector<intptr_t>(15, rounded(sizeof(Wide))));
    // Destroyed, the blocks are reused by the next of their size.
    GameObject* last = objects.back();
    scene.Destroy(last);
    scene.Step(Time::kFrameStep);
    EXPECT_EQ(scene.CreateObject("again"), last);
  }).join();
}

TEST_F(SceneTest, AComponentsDestructorStillSeesItsObjectsNameAndTransform) {
  // A long name lives on the heap, so reading it after it was freed would show.
  const std::string name = "an object with a name too long for the string's own buffer";
  GameObject* object = scene.CreateObject(name);
  object->transform()->localPosition.x = 3;
  object->AddComponent<NameOnDestroy>(&log);
  GameObject* other = scene.CreateObject("other");
  other->AddComponent<NameOnDestroy>(&log);
  scene.Begin();
  Frames(1);
  scene.Destroy(object);
  Frames(1);
  EXPECT_EQ(log, std::vector<std::string>{name + "@3.000000"});
}

TEST_F(SceneTest, DestroyingMostObjectsKeepsTheRestUpdatingInCreationOrder) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 40; ++i) {
    objects.push_back(scene.CreateObject("o" + std::to_string(i)));
    objects.back()->AddComponent<Ticker>(&log);
  }
  scene.Begin();
  Frames(1);
  // Three of every four go, over two frames, so every list closes its gaps at least once.
  for (int i = 0; i < 40; ++i)
    if (i % 4 != 0 && i < 20) scene.Destroy(objects[static_cast<size_t>(i)]);
  Frames(1);
  for (int i = 20; i < 40; ++i)
    if (i % 4 != 0) scene.Destroy(objects[static_cast<size_t>(i)]);
  Frames(1);
  GameObject* late = scene.CreateObject("late");
  late->AddComponent<Ticker>(&log);

  log.clear();
  Frames(2);
  std::vector<std::string> survivors;
  for (int i = 0; i < 40; i += 4) survivors.push_back("o" + std::to_string(i));
  std::vector<std::string> expected{"late.Start"};
  for (int frame = 0; frame < 2; ++frame) {
    expected.insert(expected.end(), survivors.begin(), survivors.end());
    expected.push_back("late");
  }
  EXPECT_EQ(log, expected);

  EXPECT_EQ(scene.roots().size(), survivors.size() + 1);
  for (GameObject* root : scene.roots()) ASSERT_NE(root, nullptr);
  EXPECT_EQ(scene.FindObject("o1"), nullptr);
  EXPECT_EQ(scene.FindObject("o36"), objects[36]);
}

TEST_F(SceneTest, HooksRunWhetherOrNotTheSceneCanSeeTheirOverride) {
  int updates = 0, enables = 0;
  scene.CreateObject("hidden")->AddComponent<HiddenUpdate>(&updates);
  GameObject* passive = scene.CreateObject("passive");
  passive->AddComponent<Passive>(&enables);
  scene.Begin();
  Frames(3);
  EXPECT_EQ(updates, 3);
  passive->SetActive(false);
  passive->SetActive(true);
  EXPECT_EQ(enables, 2);
}

TEST_F(SceneTest, RoutinesOfOthersSurviveStopsAndCollection) {
  GameObject* a = scene.CreateObject("a");
  auto* first = a->AddComponent<Ticker>(&log);
  auto* second = scene.CreateObject("b")->AddComponent<Ticker>(&log);
  scene.Begin();
  auto forever = [this](std::string name) -> Routine {
    while (true) {
      co_await NextFrame();
      log.push_back(name);
    }
  };
  auto once = []() -> Routine { co_await NextFrame(); };
  RoutineHandle r1 = first->StartRoutine(forever("r1"));
  RoutineHandle r2 = first->StartRoutine(once());
  RoutineHandle r3 = second->StartRoutine(forever("r3"));
  Frames(2);  // r2 ends and is collected
  first->StopRoutine(r1);
  scene.Destroy(scene.CreateObject("empty"));  // an owner with no routines stops nothing
  log.clear();
  Frames(2);
  EXPECT_FALSE(scene.routines().IsRunning(r1));
  EXPECT_FALSE(scene.routines().IsRunning(r2));
  EXPECT_TRUE(scene.routines().IsRunning(r3));
  EXPECT_EQ(scene.routines().Count(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "r3", "a", "b", "r3"}));
}

TEST_F(SceneTest, StoppingOneOwnersRoutinesLeavesTheOthersInStartOrder) {
  std::vector<Ticker*> owners;
  for (const char* name : {"a", "b", "c"}) owners.push_back(scene.CreateObject(name)->AddComponent<Ticker>(&log));
  scene.Begin();
  auto forever = [this](std::string name) -> Routine {
    while (true) {
      co_await NextFrame();
      log.push_back(name);
    }
  };
  // Interleaved: each owner's routines sit between the others'.
  for (int round = 0; round < 2; ++round)
    for (Ticker* owner : owners) owner->StartRoutine(forever(owner->gameObject()->name + std::to_string(round)));
  Frames(1);
  owners[1]->gameObject()->SetActive(false);  // b's routines end
  EXPECT_EQ(scene.routines().CountOf(owners[1]), 0u);
  EXPECT_EQ(scene.routines().CountOf(owners[0]), 2u);
  owners[1]->gameObject()->SetActive(true);
  owners[1]->StartRoutine(forever("b2"));
  scene.Destroy(owners[2]->gameObject());  // c's end with it
  Frames(1);
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a0", "a1", "b2"}));
  EXPECT_EQ(scene.routines().Count(), 3u);
  // Many short lives reuse the routines' bookkeeping; none leaks into another.
  auto once = []() -> Routine { co_await NextFrame(); };
  for (int i = 0; i < 50; ++i) {
    owners[1]->StartRoutine(once());
    Frames(1);
  }
  EXPECT_EQ(scene.routines().CountOf(owners[1]), 1u);  // b2 only
  EXPECT_EQ(scene.routines().Count(), 3u);
}
