#pragma once
// The one seedable random source of the game. Every draw of the battle goes through it, so the same
// seed gives the same game. The generator and the draw arithmetic are our own (not the standard
// library's distributions), so results are identical across compilers and platforms.

#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);

  // Uniform in [0, 1], both ends possible.
  static float Value();
  // Uniform in [a, b], both ends possible.
  static float Range(float a, float b);
  // Uniform integer in [a, b): b itself is never drawn; returns a when b <= a.
  static int Range(int a, int b);
  // A point inside the unit sphere (rejection sampling).
  static Vector3 InsideUnitSphere();

  static uint32_t NextUInt();
};

}  // namespace engine
