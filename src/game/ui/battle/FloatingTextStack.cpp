/*
 * Finds each new text a free spot among the recently placed ones.
 */
#include "game/ui/battle/FloatingTextStack.h"

#include <algorithm>
#include <cmath>

engine::Vector2 FloatingTextStack::Place(engine::Vector2 at, double now) {
  std::erase_if(recent, [now](const Placed& p) { return now - p.time > kWindowSeconds || p.time > now; });
  auto taken = [this](engine::Vector2 point) {
    return std::any_of(recent.begin(), recent.end(), [point](const Placed& p) {
      return std::abs(p.at.x - point.x) < kHalfWidth && std::abs(p.at.y - point.y) < kLineHeight;
    });
  };
  engine::Vector2 point = at;
  // Three texts at y 500 land at 500, 466 and 432, since a gap of exactly one line counts as free.
  for (int line = 0; line < kMaxLines && taken(point); ++line) point.y -= kLineHeight;
  recent.push_back({point, now});
  return point;
}
