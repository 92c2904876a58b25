#pragma once
// The store's free-gem wait: its start in wall-clock UTC, stored under "LastTimeGemRewardStarted"
// in the stored date-time pattern, so the wait runs on while the game is closed. The store and the
// marker on its tab read it here, so they always agree.
//
// A damaged stored text reads as "never started" (the gems are ready). A start later than now (the
// clock was set back) is moved to now and stored again, so the wait never grows past its 4 hours
// and never turns negative.

#include <optional>

#include "engine/Clock.h"

class FreeGemsTimer {
 public:
  static constexpr const char* kKey = "LastTimeGemRewardStarted";

  // Empty when nothing is stored.
  static std::optional<engine::UtcTime> ReadStart();
  // As stored: whole seconds.
  static engine::UtcTime StoreStart(engine::UtcTime start);
  // Seconds of the wait left at now, 0 when ready; never more than the wait itself.
  static double SecondsLeft(engine::UtcTime start, engine::UtcTime now);
  // From the store, as the store view loads it: nothing stored counts as a wait started now.
  static double SecondsLeftNow();
  // Counts the starts stored by this run, so a reader knows its copy is out of date.
  static int Version();
};
