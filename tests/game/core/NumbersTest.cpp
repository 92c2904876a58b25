// The number rules: rounding halves to even (whatever the rounding mode), counts held to int, and
// the range-to-world scale.

#include "game/core/Numbers.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>

namespace {

struct RoundCase {
  double value;
  double rounded;
};

// Both rounding tests run this table, so a new row is checked in every mode. 2.5 and 3.5 show the
// tie going down and up to the even neighbour, while 2.4999999 and 2.5000001 are no ties and go to
// the nearest. EXPECT_EQ takes -0.0 and 0 as equal, so the row for -0.5 leaves the sign of its
// zero open.
constexpr RoundCase kRoundCases[] = {
    {2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},  {1.5, 2},    {-0.5, 0},     {2.4999999, 2},
    {2.5000001, 3}, {-2.5000001, -3}, {7, 7}, {0, 0}, {12.5, 12}, {13.5, 14},
    // Large values: the last doubles with a fraction, and doubles past 2^53 that are whole already.
    {4503599627370495.5, 4503599627370496}, {4503599627370494.5, 4503599627370494},
    {-4503599627370495.5, -4503599627370496}, {9007199254740993.0, 9007199254740993.0}, {1e300, 1e300},
    {2147483647.5, 2147483648.0}, {2147483646.5, 2147483646.0}};

TEST(Numbers, RoundHalfEvenTakesHalvesToTheEvenNeighbour) {
  for (const RoundCase& c : kRoundCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Numbers::RoundHalfEven(c.value), c.rounded);
  }
  // NaN is unequal even to itself, so it needs isnan and cannot be a row of the table.
  EXPECT_TRUE(std::isnan(Numbers::RoundHalfEven(std::nan(""))));
  EXPECT_EQ(Numbers::RoundHalfEven(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(Numbers, RoundHalfEvenIgnoresTheFloatingPointRoundingMode) {
  const int saved = std::fegetround();
  // Code that rounds through the current mode would turn 2.5 into 3 under FE_UPWARD and 3.5 into 3
  // under FE_DOWNWARD.
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const RoundCase& c : kRoundCases) {
      SCOPED_TRACE(c.value);
      EXPECT_EQ(Numbers::RoundHalfEven(c.value), c.rounded);
    }
  }
  // The mode outlives the test, and later tests on this thread would calculate with it.
  std::fesetround(saved);
}

TEST(Numbers, RoundCountIsHeldToIntAndABrokenValueCountsAsNone) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // A finite value beyond int stops at the nearest bound, but an infinity gives 0 as NaN does: it
  // counts as broken, not as very large.
  const struct {
    double value;
    int count;
  } cases[] = {{2.5, 2},
               {3.5, 4},
               {-2.5, -2},
               {2147483646.5, 2147483646},
               {2147483647.0, kMax},
               {3e9, kMax},
               {-3e9, kMin},
               {std::numeric_limits<double>::infinity(), 0},
               {-std::numeric_limits<double>::infinity(), 0},
               {std::nan(""), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Numbers::RoundCount(c.value), c.count);
  }
}

TEST(Numbers, RangeToWorldScalesByOnePointThreeFiveOverTwentyFive) {
  constexpr float kRadius = Numbers::RangeToWorld(25);  // usable in constant expressions
  EXPECT_FLOAT_EQ(kRadius, 1.35f);
  EXPECT_FLOAT_EQ(Numbers::RangeToWorld(100), 5.4f);
  EXPECT_EQ(Numbers::RangeToWorld(0), 0.0f);
}

TEST(Numbers, CountsSaturateAndWholePartsKeepToTheirRange) {
  EXPECT_EQ(Numbers::AddCount(INT_MAX, 1), INT_MAX) << "a counter at its top stays there";
  EXPECT_EQ(Numbers::AddCount(INT_MAX - 1, 1), INT_MAX);
  EXPECT_EQ(Numbers::AddCount(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(Numbers::AddCount(41, 1), 42);
  struct Case {
    double value;
    int whole;
  };
  // The fraction is cut towards zero, then the result is held to -5..100. NaN gives the lower
  // bound and INFINITY the upper one, unlike RoundCount, which makes 0 of both.
  for (Case c : {Case{2.9, 2}, Case{-2.9, -2}, Case{1e30, 100}, Case{-1e30, -5}, Case{NAN, -5}, Case{INFINITY, 100}})
    EXPECT_EQ(Numbers::WholeIn(c.value, -5, 100), c.whole) << c.value;
}

}  // namespace
