// The window's beat when frames draw nothing: waiting for input may bring a frame forward by at
// most one slot, so the game's time (one fixed step a frame) keeps to real time whatever arrives.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/EventPump.h"

namespace {

using engine::FramePacer;
using Clock = FramePacer::Clock;
constexpr Clock::duration kFrame = FramePacer::kFrame;

// Runs `frames` frames of `work` each; an event is waiting whenever the loop would wait (a flood)
// or never. Returns when the last frame started, from the first.
Clock::duration RunFrames(int frames, bool flood, bool drew, Clock::duration work = Clock::duration::zero()) {
  const Clock::time_point start{};
  FramePacer pacer(start);
  Clock::time_point now = start, lastStart = start;
  for (int i = 0; i < frames; ++i) {
    lastStart = now;
    now += work;
    FramePacer::Pause pause = pacer.After(now, drew);
    EXPECT_LE(pause.sleepUntil, pause.waitUntil);
    now = std::max(now, pause.sleepUntil);
    if (!flood) now = std::max(now, pause.waitUntil);
  }
  return lastStart - start;
}

TEST(IdleRedrawPacingTest, FramesKeepTheGridWhateverArrives) {
  struct Case {
    const char* name;
    bool flood, drew;
  };
  for (const Case& c : {Case{"still, no input", false, false}, Case{"still, a stream of events", true, false},
                        Case{"moving, no input", false, true}, Case{"moving, a stream of events", true, true}}) {
    SCOPED_TRACE(c.name);
    // 600 frames are ten seconds of game time: they must take ten seconds, less at most one slot.
    const Clock::duration took = RunFrames(601, c.flood, c.drew, std::chrono::milliseconds(2));
    EXPECT_GE(took, kFrame * 599);
    EXPECT_LE(took, kFrame * 600 + std::chrono::milliseconds(2));
  }
}

TEST(IdleRedrawPacingTest, OnlyAStillFrameWaitsForInputAndAStallIsNotRushed) {
  const Clock::time_point t0{};
  FramePacer still(t0);
  FramePacer::Pause p = still.After(t0 + std::chrono::milliseconds(3), false);
  EXPECT_EQ(p.sleepUntil, t0 + std::chrono::milliseconds(3)) << "awake for input at once";
  EXPECT_EQ(p.waitUntil, t0 + kFrame);

  FramePacer moving(t0);
  p = moving.After(t0 + std::chrono::milliseconds(3), true);
  EXPECT_EQ(p.sleepUntil, t0 + kFrame) << "an even beat while something moves";
  EXPECT_EQ(p.waitUntil, p.sleepUntil);

  // A frame that took a second: the next runs at once, then the beat starts again from there
  // instead of sixty frames in a burst.
  FramePacer stalled(t0);
  const Clock::time_point late = t0 + std::chrono::seconds(1);
  p = stalled.After(late, true);
  EXPECT_EQ(p.waitUntil, late);
  p = stalled.After(late, true);
  EXPECT_EQ(p.sleepUntil, late + kFrame);
}

}  // namespace
