#pragma once
// The extra-gold period: a completed advertisement starts it, and for kMinutes from then the
// result screen adds GameManager::goldBonus_fromAD of the battle's gold. Its start is
// GameManager::goldMultiplier_fromAD_timeActivated, stored under kStoredKey as a date-time, so the
// period runs on through a restart and ends on time.
//
// A start later than now (the clock was set back) is moved to now, once: the period then lasts at
// most its own length, never as long as the clock was wrong.

#include "engine/Clock.h"

class GameManager;

class ExtraGoldPeriod {
 public:
  static constexpr int kMinutes = 25;
  static constexpr const char* kStoredKey = "goldMultiplier_fromAD_timeActivated";

  // Whole seconds left at now (0 when over; at most the period's length), rounded up so a running
  // period never reads 0.
  static int SecondsLeft(engine::UtcTime activated, engine::UtcTime now);
  static bool IsRunning(engine::UtcTime activated, engine::UtcTime now) { return SecondsLeft(activated, now) > 0; }

  // The game's own period, now (after mending a start in the future).
  static int SecondsLeft(GameManager& gm);
  // Starts (or restarts) the period now and stores its start.
  static void Start(GameManager& gm);
};
