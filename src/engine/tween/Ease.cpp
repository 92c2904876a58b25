/*
 * Maps tween progress to eased progress with one closed formula per curve, after pinning both ends
 * to exactly 0 and 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {
float OutBounceCurve(float t) {
  // n is d squared, so the first arc reaches 1 at t = 1/d, and each later arc starts from 1 again.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
  // Without this, InExpo would start at 2^-10, about 0.001, and OutExpo would end just short of 1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    // OutBounce turned round in both time and value.
    case Ease::InBounce: return 1 - OutBounceCurve(1 - t);
    case Ease::OutBounce: return OutBounceCurve(t);
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      // Overshoots before settling: t = 0.5 gives about 1.088, so callers must accept values above
      // 1.
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
  }
  return t;
}

}  // namespace engine
