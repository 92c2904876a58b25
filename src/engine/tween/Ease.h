#pragma once
// Easing curves for tweens: t in [0, 1] to eased progress.

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InExpo, OutExpo, InBounce, OutBounce, OutBack };

float Evaluate(Ease ease, float t);

}  // namespace engine
