/*
 * Keeps the stored start of a wait and turns it into seconds left. Writes go through StoreStart,
 * which also raises the count returned by Version, so whoever holds a copy of the start can tell
 * that it is old. ReadStart can write as well, when it finds a start in the future.
 */
#include "game/ui/store/FreeGemsTimer.h"

#include <algorithm>
#include <chrono>

#include "engine/Log.h"
#include "game/core/Common.h"
#include "game/core/DateTimeText.h"
#include "game/core/StoredValues.h"

namespace {
int& StoredStarts() {
  static int count = 0;
  return count;
}
}  // namespace

int FreeGemsTimer::Version() { return StoredStarts(); }

std::optional<engine::UtcTime> FreeGemsTimer::ReadStart() {
  std::optional<engine::UtcTime> start = StoredValues::GetDateTime(kKey);
  if (!start) return std::nullopt;
  const engine::UtcTime now = engine::Clock::UtcNow();
  if (*start > now) {
    engine::Log::Warning("\"{}\" is later than now ({}); the wait starts again now", kKey, DateTimeText::Format(*start));
    return StoreStart(now);
  }
  return start;
}

engine::UtcTime FreeGemsTimer::StoreStart(engine::UtcTime start) {
  const engine::UtcTime whole = std::chrono::floor<std::chrono::seconds>(start);
  StoredValues::SetDateTime(kKey, whole);
  ++StoredStarts();
  return whole;
}

double FreeGemsTimer::SecondsLeft(engine::UtcTime start, engine::UtcTime now) {
  const double elapsed = std::chrono::duration<double>(now - start).count();
  // One hour into a four-hour wait leaves 10800 seconds. A negative elapsed time counts as 0 and
  // gives the full wait.
  return std::clamp(static_cast<double>(Common::REWARD_TIMER) - std::max(0.0, elapsed), 0.0,
                    static_cast<double>(Common::REWARD_TIMER));
}

double FreeGemsTimer::SecondsLeftNow() {
  const engine::UtcTime now = engine::Clock::UtcNow();
  return SecondsLeft(ReadStart().value_or(now), now);
}
