#pragma once
// The UTC clock. Normally the system clock; tests, --utc and scripted runs switch it to a settable
// clock that only moves when told to (the frame loop advances it by each frame's real time).

#include <chrono>
#include <cstdint>

namespace engine {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

class Clock {
 public:
  static UtcTime UtcNow();

  static void UseSystemClock();
  // Switches to the settable clock, starting at t.
  static void SetUtc(UtcTime t);
  // Moves the settable clock by seconds (no effect on the system clock). UtcNow shows whole
  // milliseconds; the fractions carry over, so 60 steps of 1/60 s move it by exactly 1 s.
  static void Advance(double seconds);
  static bool IsSettable();
};

}  // namespace engine
