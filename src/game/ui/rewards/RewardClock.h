#pragma once
// The wall-clock arithmetic of the timed rewards (the idle bar and the extra-gold period): both
// compare a stored UTC start with the current UTC time, so they run on while the game is closed.
// Starts are kept in whole seconds, as the stored text holds them, so a period read back after a
// restart ends at the very second it would have ended without one.

#include "engine/Clock.h"

class RewardClock {
 public:
  // Seconds from start to now; negative when the clock was set back past the start.
  static double SecondsSince(engine::UtcTime start, engine::UtcTime now);
  // Now, without its milliseconds (what the store keeps of a start).
  static engine::UtcTime NowInWholeSeconds();
};
