#include "game/core/Numbers.h"

#include <cmath>
#include <limits>

double Numbers::RoundHalfEven(double value) {
  // The fraction of a double is exact, so a half is recognised exactly; round() takes halves away
  // from zero, and twice the rounded half of a half-way value is its even neighbour.
  const double away = std::round(value);
  if (std::fabs(value - std::trunc(value)) != 0.5) return away;
  return 2.0 * std::round(value / 2.0);
}

int Numbers::RoundCount(double value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = RoundHalfEven(value);
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

int Numbers::AddCount(int count, int more) {
  int sum = 0;
  if (!__builtin_add_overflow(count, more, &sum)) return sum;
  return more > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int Numbers::WholeIn(double value, int low, int high) {
  if (high < low) high = low;
  if (std::isnan(value)) return low;
  const double whole = std::trunc(value);
  if (whole <= low) return low;
  if (whole >= high) return high;
  return static_cast<int>(whole);
}
