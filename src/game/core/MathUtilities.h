#pragma once
// Small arithmetic helpers shared by the screens and the reward rules.

namespace Quorvik {

class MathUtilities {
 public:
  // whole reduced by percent per cent of it: getPercent(20, 50) is 40.
  static float getPercent(float percent, float whole);
};

}  // namespace Quorvik
