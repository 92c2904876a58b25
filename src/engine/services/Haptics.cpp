/*
 * Keeps one counter per impact kind in a function-local static array, which Pulse raises and Count
 * reads.
 */
#include "engine/services/Haptics.h"

#include <array>

#include "engine/Log.h"

namespace engine {

namespace {

// Indexed by the enum's value: a third Impact would need a longer array and its own name.
std::array<int, 2>& Counts() {
  static std::array<int, 2> counts{};
  return counts;
}

}  // namespace

void Haptics::Pulse(Impact impact) {
  if (Counts()[static_cast<int>(impact)]++ == 0)
    Log::Info("Haptics: {} impact (no motor here; further pulses are counted, not logged)", Name(impact));
}

int Haptics::Count(Impact impact) {
  return Counts()[static_cast<int>(impact)];
}

const char* Haptics::Name(Impact impact) {
  return impact == Impact::Light ? "light" : "medium";
}

void Haptics::Reset() {
  Counts().fill(0);
}

}  // namespace engine
