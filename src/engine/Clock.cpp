#include "engine/Clock.h"

#include <cmath>

namespace engine {

namespace {

struct ClockState {
  bool settable = false;
  UtcTime now{};
  // The part of a millisecond advanced but not yet shown, in [0, 1). Kept apart so that many small
  // steps (60 frames of 1/60 s) add up to exactly the whole milliseconds they make.
  double remainderMs = 0;
};

ClockState& State() {
  static ClockState state;
  return state;
}

// Sums of binary fractions such as 1/60 land a hair below the whole millisecond they mean.
constexpr double kRoundingSlackMs = 1e-6;

}  // namespace

UtcTime Clock::UtcNow() {
  const ClockState& s = State();
  if (s.settable) return s.now;
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void Clock::UseSystemClock() {
  ClockState& s = State();
  s.settable = false;
  s.remainderMs = 0;
}

void Clock::SetUtc(UtcTime t) {
  ClockState& s = State();
  s.settable = true;
  s.now = t;
  s.remainderMs = 0;
}

void Clock::Advance(double seconds) {
  ClockState& s = State();
  if (!s.settable || !std::isfinite(seconds)) return;
  double total = s.remainderMs + seconds * 1000.0;
  double whole = std::floor(total + kRoundingSlackMs);
  s.now += std::chrono::milliseconds(static_cast<long long>(whole));
  s.remainderMs = total - whole;
  if (s.remainderMs < 0) s.remainderMs = 0;
}

bool Clock::IsSettable() {
  return State().settable;
}

}  // namespace engine
