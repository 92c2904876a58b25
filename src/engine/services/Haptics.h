#pragma once
// Haptic pulses. Phones play the preset impact; the desktop has no motor, so every pulse is counted
// per kind (tests check what a scene asked for) and only the first of each kind is logged: enemies
// strike many times a second, and a line per strike would bury the debug log.

namespace engine {

class Haptics {
 public:
  enum class Impact { Light, Medium };

  static void Pulse(Impact impact);
  static int Count(Impact impact);
  static const char* Name(Impact impact);
  // Clears the counts; the next pulse of each kind is logged again.
  static void Reset();
};

}  // namespace engine
