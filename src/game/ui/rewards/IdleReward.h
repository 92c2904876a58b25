#pragma once
// The idle reward's rules: the bar fills over Common::CLAIM_TIMER seconds of wall-clock time from
// its start, and a claim pays gold, gems and crystals in proportion to the fill (each truncated):
// the gold of a full bar is the price of the next HOME_TIMER_GOLD_ATTACK_COUNTER attack levels
// (GameManager::CalculateGoldOffer), gems CLAIM_GEMS and crystals CLAIM_CRYSTALS.
//
// A start later than now (a clock set back) fills nothing until the clock passes it again: nothing
// is paid twice, and the earned time comes back with the right clock.

#include <optional>

#include "engine/Clock.h"

class IdleReward {
 public:
  static constexpr const char* kStartKey = "LastTimeResourcesStarted";

  struct Amounts {
    int gold = 0;
    int gems = 0;
    int crystals = 0;
    bool operator==(const Amounts&) const = default;
  };

  // Seconds filled, 0..CLAIM_TIMER.
  static float FilledSeconds(engine::UtcTime start, engine::UtcTime now);
  // What a bar filled for filledSeconds pays, with goldOffer the gold of a full bar.
  static Amounts AmountsFor(float filledSeconds, float goldOffer);
  // The stored start: empty when none is stored. A text that is no date-time (the store was
  // damaged or edited) also reads as none, so it can never fill a bar that was not earned.
  static std::optional<engine::UtcTime> StoredStart();
};
