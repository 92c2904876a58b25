#pragma once
// Haptic pulses. Phones play the preset impact; the desktop has no motor, so each pulse is one
// debug-log line, and every pulse is counted per kind so tests can check what a scene asked for.

namespace engine {

class Haptics {
 public:
  enum class Impact { Light, Medium };

  static void Pulse(Impact impact);
  static int Count(Impact impact);
  static const char* Name(Impact impact);
  static void Reset();
};

}  // namespace engine
