/*
 * Works out the remaining extra gold from a stored start. SecondsLeft with two times is plain
 * arithmetic; the one taking the game manager may first move a future start to now, in memory and
 * in the store, so asking for the time can write.
 */
#include "game/ui/rewards/ExtraGoldPeriod.h"

#include <chrono>
#include <cmath>

#include "engine/Log.h"
#include "game/core/GameManager.h"
#include "game/core/StoredValues.h"
#include "game/ui/rewards/RewardClock.h"

// The length is 25 * 60 = 1500 seconds: 1499.2 elapsed leaves 0.8, rounded up to 1, and 1500
// elapsed gives 0. A start at or after now gives the full 1500.
int ExtraGoldPeriod::SecondsLeft(engine::UtcTime activated, engine::UtcTime now) {
  constexpr double kLength = kMinutes * 60.0;
  const double elapsed = RewardClock::SecondsSince(activated, now);
  if (elapsed >= kLength) return 0;
  if (elapsed <= 0) return static_cast<int>(kLength);
  return static_cast<int>(std::ceil(kLength - elapsed));
}

int ExtraGoldPeriod::SecondsLeft(GameManager& gm) {
  const engine::UtcTime now = engine::Clock::UtcNow();
  if (gm.goldMultiplier_fromAD_timeActivated > now) {
    engine::Log::Warning("\"{}\" lies in the future (the clock was set back); the extra gold runs from now", kStoredKey);
    gm.goldMultiplier_fromAD_timeActivated = RewardClock::NowInWholeSeconds();
    StoredValues::SetDateTime(kStoredKey, gm.goldMultiplier_fromAD_timeActivated);
  }
  return SecondsLeft(gm.goldMultiplier_fromAD_timeActivated, now);
}

void ExtraGoldPeriod::Start(GameManager& gm) {
  gm.goldMultiplier_fromAD_timeActivated = RewardClock::NowInWholeSeconds();
  StoredValues::SetDateTime(kStoredKey, gm.goldMultiplier_fromAD_timeActivated);
}
