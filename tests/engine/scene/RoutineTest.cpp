/*
 * Runs coroutines against a scene stepped in fixed frames and checks when each one resumes, ends
 * or is dropped. Most of them write to the fixture's log before and after their waits, so the log
 * shows how far each has got. The fixture supplies a host component that owns them, which lets the
 * tests end routines by handle, by deactivation and by destroying the owner. The last test leaves
 * the scene out and drives a scheduler directly, with bare addresses as owners.
 */
#include "engine/scene/Routine.h"

#include <cstddef>
#include <string>
#include <vector>

#include "SceneFixture.h"

using namespace engine;

namespace {

class Host : public Component {};

// The coroutine keeps log as a reference across its suspensions, so the log must outlive the
// scheduler that holds the routine. The fixture's log does, being declared before the scene.
Routine Waits(std::vector<std::string>& log, float seconds, bool realTime) {
  log.push_back("begin");
  if (realTime) co_await WaitForSecondsRealtime(seconds);
  else co_await WaitForSeconds(seconds);
  log.push_back("end");
}

Routine Child(std::vector<std::string>& log) {
  log.push_back("child");
  co_await NextFrame();
  log.push_back("child done");
}

Routine Parent(std::vector<std::string>& log) {
  co_await Child(log);
  log.push_back("parent done");
}

// Has no end of its own, so in the index test the counts change only when an owner is forgotten or
// stopped.
Routine Idles() {
  for (;;) co_await NextFrame();
}

}  // namespace

class RoutineTest : public SceneTest {
 protected:
  RoutineTest() {
    host = scene.CreateObject("host")->AddComponent<Host>();
    scene.Begin();
  }
  Host* host;
};

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleAndRealWaitDoesNot) {
  struct Case {
    bool realTime;
    float timeScale;
    int framesUntilDone;
  };
  // One second is 60 frames at scale 1. A scaled wait takes 60 / 2 = 30 frames at double speed and
  // 60 / 0.5 = 120 at half, while the real-time wait stays at 60 even at scale 2.
  for (Case c : {Case{false, 1, 60}, Case{false, 2, 30}, Case{true, 2, 60}, Case{false, 0.5f, 120}}) {
      log.clear();
    Time::timeScale = c.timeScale;
    host->StartRoutine(Waits(log, 1.0f, c.realTime));
    EXPECT_EQ(log, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
    // Stops one frame short, so a wait that ends too early is caught as well as one that ends too
    // late.
    Frames(c.framesUntilDone - 1);
    EXPECT_EQ(log.size(), 1u) << "real=" << c.realTime << " scale=" << c.timeScale;
    Frames(1);
    EXPECT_EQ(log.size(), 2u) << "real=" << c.realTime << " scale=" << c.timeScale;
  }
  Time::timeScale = 1;
}

TEST_F(RoutineTest, AwaitedRoutineRunsToCompletionFirst) {
  host->StartRoutine(Parent(log));
  EXPECT_EQ(log, std::vector<std::string>{"child"});
  // One frame is enough for both: the child resumes and ends, and its end resumes the parent
  // within the same frame instead of a frame later.
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent done"}));
  EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrame) {
  bool flag = false;
  // The captures live in the lambda object and not in the coroutine's frame, so the lambda is kept
  // in a named variable that stays alive while the routine runs.
  auto untilFlag = [&]() -> Routine {
    co_await WaitUntil([&] { return flag; });
    log.push_back("flag");
    co_await EndOfFrame();
    log.push_back("end of frame");
  };
  host->StartRoutine(untilFlag());
  Frames(3);
  EXPECT_TRUE(log.empty());
  // The condition is tested again in the next frame. EndOfFrame then resumes later in that same
  // frame, so a single step logs both lines.
  flag = true;
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"flag", "end of frame"}));
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndFromInside) {
  RoutineHandle h = host->StartRoutine(Waits(log, 0.1f, false));
  host->StopRoutine(h);
  // The wait of 0.1 s would be over after about 6 frames, so 10 would show an "end" if the stop
  // had failed.
  Frames(10);
  EXPECT_EQ(log, std::vector<std::string>{"begin"});

  log.clear();
  host->StartRoutine(Waits(log, 0.1f, false));
  // Switched off and on again with no frame between, so the routine is shown to be ended by the
  // deactivation, not merely paused until the object returns.
  host->gameObject()->SetActive(false);
  host->gameObject()->SetActive(true);
  Frames(10);
  EXPECT_EQ(log, std::vector<std::string>{"begin"}) << "deactivation ends the object's routines";

  auto selfStop = [this]() -> Routine {
    co_await NextFrame();
    host->StopAllRoutines();
    log.push_back("after stop");  // still runs: the frame is destroyed once it suspends again
    co_await NextFrame();
    log.push_back("never");
  };
  log.clear();
  host->StartRoutine(selfStop());
  // The first frame resumes the routine, which stops itself, logs and suspends; the other two
  // would log "never" if it were still scheduled.
  Frames(3);
  EXPECT_EQ(log, std::vector<std::string>{"after stop"});
  EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutines) {
  host->StartRoutine(Waits(log, 0.5f, false));
  scene.Destroy(host->gameObject());
  Frames(60);
  EXPECT_EQ(log, std::vector<std::string>{"begin"});
  EXPECT_EQ(scene.routines().Count(), 0u);
}

// Owners by the thousand, in colliding slots, come and go: each keeps exactly its own routines, and
// once the index has met the peak of owners a new one takes a free slot (no growth, no heap node).
TEST(RoutineIndexTest, ManyOwnersComingAndGoingKeepTheirOwnRoutines) {
  constexpr size_t kPeak = 3000;
  // Only the addresses serve as owners. Neighbouring chars are one byte apart, which gives the
  // index thousands of distinct, closely spaced keys.
  std::vector<char> first(kPeak), second(kPeak);
  RoutineScheduler routines;
  for (char& owner : first) {
    routines.Start(Idles(), &owner);
    routines.Start(Idles(), &owner);
  }
  ASSERT_EQ(routines.OwnerCount(), kPeak);
  // Every third owner goes, with both its routines: 1000 of 3000, leaving 2000 owners and 4000
  // routines.
  for (size_t i = 0; i < kPeak; i += 3) routines.ForgetOwner(&first[i]);
  for (size_t i = 0; i < kPeak; ++i) ASSERT_EQ(routines.CountOf(&first[i]), i % 3 == 0 ? 0u : 2u) << i;
  EXPECT_EQ(routines.OwnerCount(), kPeak - kPeak / 3);
  EXPECT_EQ(routines.Count(), 2 * (kPeak - kPeak / 3));

  const size_t room = routines.OwnerRoom();
  // An even number of rounds, so the owners with i % 3 == 1 end up back in first. They return with
  // one routine each instead of their original two.
  for (int round = 0; round < 4; ++round) {
    // A third of the owners go, and as many new ones come, in turn between the two sets.
    std::vector<char>& leaving = round % 2 == 0 ? first : second;
    std::vector<char>& coming = round % 2 == 0 ? second : first;
    for (size_t i = 1; i < kPeak; i += 3) routines.ForgetOwner(&leaving[i]);
    for (size_t i = 1; i < kPeak; i += 3) routines.Start(Idles(), &coming[i]);
    // The peak of 3000 was met before room was read, and each round forgets 1000 owners before it
    // adds 1000, so the count never passes that peak.
    EXPECT_EQ(routines.OwnerRoom(), room) << "round " << round;
    EXPECT_EQ(routines.OwnerCount(), kPeak - kPeak / 3);
  }
  // Ends the routines of one owner without forgetting it: its count falls to 0, yet the owner
  // count at the end is still 2000.
  routines.StopAllOf(&first[2]);
  size_t total = 0;
  for (size_t i = 0; i < kPeak; ++i) {
    total += routines.CountOf(&first[i]) + routines.CountOf(&second[i]);
    // By remainder: 0 was forgotten at the start, 1 came back with one routine, 2 was never
    // touched and keeps two, except index 2, stopped just above. That adds up to 1000 + 999 * 2 =
    // 2998 routines.
    const size_t expected = i % 3 == 0 || i == 2 ? 0u : i % 3 == 1 ? 1u : 2u;
    ASSERT_EQ(routines.CountOf(&first[i]), expected) << i;
    ASSERT_EQ(routines.CountOf(&second[i]), 0u) << i;
  }
  EXPECT_EQ(total, routines.Count());
  EXPECT_EQ(routines.OwnerCount(), kPeak - kPeak / 3);
}
