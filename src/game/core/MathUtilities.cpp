/*
 * Works out a discount, with percent on a 0 to 100 scale.
 */
#include "game/core/MathUtilities.h"

namespace Quorvik {

float MathUtilities::getPercent(float percent, float whole) {
  return whole - percent * whole / 100;
}

}  // namespace Quorvik
