#pragma once
// Keeps floating texts that appear together in one place from covering each other: a revive's
// blast kills every enemy around the turret at once, and their damage numbers, coins and the
// wave's bonus texts would otherwise all stand on the same few pixels. A text placed near one
// placed a moment ago goes one line higher, as many lines as it takes.

#include <vector>

#include "engine/math/Vector.h"

class FloatingTextStack {
 public:
  // A text older than this has risen out of the way (texts rise most of their way in this time).
  static constexpr double kWindowSeconds = 0.25;
  static constexpr float kLineHeight = 34;       // screen pixels, y grows downwards
  static constexpr float kHalfWidth = 70;        // texts further apart than this side by side
  static constexpr int kMaxLines = 6;            // past this, texts share the top line again

  // The screen point for a text that wants to stand at `at`, placed at (scaled) time `now`.
  engine::Vector2 Place(engine::Vector2 at, double now);

 private:
  struct Placed {
    engine::Vector2 at;
    double time;
  };
  std::vector<Placed> recent;
};
