/*
 * Measures elapsed time in seconds, fractions included, and floors the current UTC time to the
 * second.
 */
#include "game/ui/rewards/RewardClock.h"

#include <chrono>

double RewardClock::SecondsSince(engine::UtcTime start, engine::UtcTime now) {
  return std::chrono::duration<double>(now - start).count();
}

engine::UtcTime RewardClock::NowInWholeSeconds() {
  return std::chrono::floor<std::chrono::seconds>(engine::Clock::UtcNow());
}
