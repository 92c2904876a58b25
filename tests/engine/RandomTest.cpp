/*
 * Checks the random generator through its static interface: the same seed gives the same sequence,
 * the outputs stay in range, and the integer draws are spread evenly. The generator is one state
 * shared by the whole program, so nearly every test seeds it first and is then repeatable,
 * whatever ran before. Range checks use ASSERT inside the loops, so a bad draw stops the test
 * instead of failing thousands of times.
 */
#include "engine/Random.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Reseeding on each call makes the result depend on seed and n alone, so two calls can be compared
// directly.
std::vector<uint32_t> Draws(uint64_t seed, int n) {
  Random::InitState(seed);
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
  return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  EXPECT_EQ(Draws(42, 100), Draws(42, 100));
  EXPECT_NE(Draws(42, 100), Draws(43, 100));
  EXPECT_NE(Draws(0, 100), Draws(1, 100));
}

TEST(Random, SameSeedGivesTheSameDraws) {
  auto sequence = [] {
    Random::InitState(7);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::Value());
      out.push_back(Random::Range(-3.0f, 8.0f));
      out.push_back(static_cast<float>(Random::Range(0, 10)));
      Vector3 p = Random::InsideUnitSphere();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  EXPECT_EQ(sequence(), sequence());
}

// The generator is our own (xoshiro128** seeded by splitmix64), so its output is the same on every
// compiler and platform; these values, checked against a reference implementation, pin it down.
TEST(Random, SequenceIsFixedForASeed) {
  EXPECT_EQ(Draws(12345, 4), (std::vector<uint32_t>{2314518269u, 2498321016u, 2055377852u, 4042509560u}));
}

TEST(Random, ValueStaysInsideZeroToOne) {
  Random::InitState(1);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
  Random::InitState(2);
  for (int i = 0; i < 100000; ++i) {
    float v = Random::Range(-2.5f, 4.0f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 4.0f);
    float r = Random::Range(4.0f, -2.5f);
    ASSERT_GE(r, -2.5f);
    ASSERT_LE(r, 4.0f);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, IntRangeNeverReturnsTheUpperEndAndCoversTheRest) {
  struct Case {
    int a, b;
  };
  for (Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 4}, Case{10, 17}, Case{-100, -90}}) {
    // A negative sum wraps in the cast, which is well defined: {-3, 4} gives -89, that is 2^64 -
    // 89.
    Random::InitState(static_cast<uint64_t>(c.a * 31 + c.b));
    // One counter per allowed value: {-3, 4} has 7, with -3 counted at index 0 and 3 at index 6.
    std::vector<int> seen(static_cast<size_t>(c.b - c.a), 0);
    for (int i = 0; i < 20000; ++i) {
      int v = Random::Range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      ++seen[static_cast<size_t>(v - c.a)];
    }
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_GT(seen[k], 0) << "[" << c.a << ", " << c.b << ") misses " << c.a + static_cast<int>(k);
  }
}

TEST(Random, IntRangeIsRoughlyUniform) {
  Random::InitState(99);
  std::vector<int> counts(6, 0);
  const int n = 60000;
  for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(Random::Range(0, 6))];
  // Each value is expected 10000 times, give or take 1000.
  for (int c : counts) EXPECT_NEAR(c, n / 6, n / 6 / 10);
}

TEST(Random, IntRangeGivesTheLowerEndWhenEmpty) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, IntRangeHandlesTheWholeIntSpan) {
  Random::InitState(3);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range, 2^32 - 1, does not fit in an int.
    int v = Random::Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(v, INT32_MAX);
  }
}

TEST(Random, InsideUnitSphereStaysInside) {
  Random::InitState(4);
  bool negativeZ = false, positiveZ = false;
  for (int i = 0; i < 20000; ++i) {
    Vector3 p = Random::InsideUnitSphere();
    // Widened to double so that float rounding in the sum does not push a point near the surface
    // past 1.
    double x = p.x, y = p.y, z = p.z;
    ASSERT_LE(x * x + y * y + z * z, 1.0);
    negativeZ |= p.z < -0.5f;
    positiveZ |= p.z > 0.5f;
  }
  EXPECT_TRUE(negativeZ && positiveZ);
}

}  // namespace
}  // namespace engine
