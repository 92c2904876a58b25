#include "engine/Random.h"

#include <algorithm>

namespace engine {

namespace {

// xoshiro128** (Blackman and Vigna), its 128-bit state filled from the seed by splitmix64.
struct Xoshiro128 {
  uint32_t s[4];
};

constexpr uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr Xoshiro128 Seeded(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  Xoshiro128 g{{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                static_cast<uint32_t>(b >> 32)}};
  // The all-zero state is the generator's one fixed point; splitmix64 makes it all but impossible.
  if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
  return g;
}

constexpr uint32_t Rotl(uint32_t v, int k) {
  return (v << k) | (v >> (32 - k));
}

// The seed used when InitState is never called, so an unseeded run is still reproducible.
constexpr uint64_t kDefaultSeed = 0x52696E6777617264ull;  // "Ringward"

constinit Xoshiro128 state = Seeded(kDefaultSeed);

// Uniform in [0, 1], both ends included.
double UnitClosed() {
  return Random::NextUInt() / 4294967295.0;
}

}  // namespace

void Random::InitState(uint64_t seed) {
  state = Seeded(seed);
}

uint32_t Random::NextUInt() {
  uint32_t* s = state.s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::Value() {
  return static_cast<float>(UnitClosed());
}

float Random::Range(float a, float b) {
  double t = UnitClosed();
  double v = static_cast<double>(a) + (static_cast<double>(b) - a) * t;
  // Rounding to float must not step outside the interval.
  float lo = std::min(a, b);
  float hi = std::max(a, b);
  return std::clamp(static_cast<float>(v), lo, hi);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Lemire's multiply-and-reject: unbiased, and one draw in almost every case.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    // Tested on the float coordinates returned, so rounding cannot carry a point outside.
    Vector3 p{static_cast<float>(UnitClosed() * 2.0 - 1.0), static_cast<float>(UnitClosed() * 2.0 - 1.0),
              static_cast<float>(UnitClosed() * 2.0 - 1.0)};
    double x = p.x, y = p.y, z = p.z;
    if (x * x + y * y + z * z <= 1.0) return p;
  }
}

}  // namespace engine
