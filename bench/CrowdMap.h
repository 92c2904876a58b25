#pragma once
// A battle map for the crowd benchmarks: a 10 x 18 area (by default) around its turret at centre,
// with random points inside it and on any of its four edges, where walkers start again.

#include <cmath>

#include "engine/Random.h"
#include "engine/math/Vector.h"

namespace bench {

struct CrowdMap {
  engine::Vector2 centre;
  float halfWidth = 5, halfHeight = 9;

  engine::Vector2 Inside() const {
    using engine::Random;
    return centre + engine::Vector2{Random::Range(-halfWidth, halfWidth), Random::Range(-halfHeight, halfHeight)};
  }
  engine::Vector2 OnEdge() const {
    using engine::Random;
    const float t = Random::Value() * 2 - 1;
    const engine::Vector2 offset =
        Random::Value() < 0.5f ? engine::Vector2{t * halfWidth, Random::Value() < 0.5f ? -halfHeight : halfHeight}
                               : engine::Vector2{Random::Value() < 0.5f ? -halfWidth : halfWidth, t * halfHeight};
    return centre + offset;
  }
  bool Contains(engine::Vector2 p) const {
    const engine::Vector2 d = p - centre;
    return std::abs(d.x) <= halfWidth && std::abs(d.y) <= halfHeight;
  }
};

}  // namespace bench
