/*
 * Checks the game clock in its two modes: following the system's time, or settable, where it moves
 * by what Advance is given. Time is read in whole milliseconds, while the part below one is
 * carried from one Advance to the next.
 */
#include "engine/Clock.h"

#include <chrono>

#include <gtest/gtest.h>

namespace engine {
namespace {

using std::chrono::milliseconds;

const UtcTime kStart{milliseconds(1700000000000)};

class ClockTest : public ::testing::Test {
 protected:
  // The mode is static state shared by the whole process, so a clock left settable would stand
  // still for the tests that follow.
  void TearDown() override { Clock::UseSystemClock(); }
};

TEST_F(ClockTest, SystemClockByDefault) {
  Clock::UseSystemClock();
  EXPECT_FALSE(Clock::IsSettable());
  auto system = std::chrono::time_point_cast<milliseconds>(std::chrono::system_clock::now());
  EXPECT_LE(std::chrono::abs(Clock::UtcNow() - system), milliseconds(5000));
}

TEST_F(ClockTest, SettableClockStandsStillUntilAdvanced) {
  Clock::SetUtc(kStart);
  EXPECT_TRUE(Clock::IsSettable());
  EXPECT_EQ(Clock::UtcNow(), kStart);
  Clock::Advance(2.5);
  EXPECT_EQ(Clock::UtcNow(), kStart + milliseconds(2500));
}

TEST_F(ClockTest, SixtyFramesOfOneSixtiethMakeExactlyOneSecond) {
  Clock::SetUtc(kStart);
  // A frame is 16.667 ms: cutting each to 16 would end at 960 ms, rounding each to 17 at 1020.
  for (int i = 0; i < 60; ++i) Clock::Advance(1.0 / 60.0);
  EXPECT_EQ(Clock::UtcNow(), kStart + milliseconds(1000));
}

TEST_F(ClockTest, AnHourOfFramesStaysExact) {
  Clock::SetUtc(kStart);
  // 216,000 frames, enough for a tiny error per frame to add up to a visible millisecond.
  for (int i = 0; i < 60 * 60 * 60; ++i) Clock::Advance(1.0 / 60.0);
  EXPECT_EQ(Clock::UtcNow(), kStart + milliseconds(3600 * 1000));
}

TEST_F(ClockTest, FractionsOfAMillisecondCarryOver) {
  Clock::SetUtc(kStart);
  // The sums run 0.4, 0.8 and 1.2 ms and read as 0, 0 and 1: the clock rounds down, never up.
  Clock::Advance(0.0004);
  EXPECT_EQ(Clock::UtcNow(), kStart);
  Clock::Advance(0.0004);
  EXPECT_EQ(Clock::UtcNow(), kStart);
  Clock::Advance(0.0004);
  EXPECT_EQ(Clock::UtcNow(), kStart + milliseconds(1));
  Clock::Advance(1.0 / 60.0);  // 17.0667 ms in all
  EXPECT_EQ(Clock::UtcNow(), kStart + milliseconds(17));
}

TEST_F(ClockTest, SetUtcDropsTheCarriedFraction) {
  Clock::SetUtc(kStart);
  Clock::Advance(0.0009);
  Clock::SetUtc(kStart);
  // With the first 0.9 ms kept, the sum would be 1.8 and the clock would show 1 ms.
  Clock::Advance(0.0009);
  EXPECT_EQ(Clock::UtcNow(), kStart);
}

TEST_F(ClockTest, AdvanceDoesNotTouchTheSystemClock) {
  Clock::UseSystemClock();
  // A year's step, far outside the 5 s tolerance below, would show at once if it were applied.
  Clock::Advance(86400.0 * 365);
  EXPECT_FALSE(Clock::IsSettable());
  auto system = std::chrono::time_point_cast<milliseconds>(std::chrono::system_clock::now());
  EXPECT_LE(std::chrono::abs(Clock::UtcNow() - system), milliseconds(5000));
}

}  // namespace
}  // namespace engine
