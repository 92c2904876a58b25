/*
 * Checks how the stack picks a height for each new text from the ones it placed shortly before.
 * Place takes a wished position and a time and returns the position to use, so a stack object
 * carries state from call to call. Screen y grows downwards, which makes a smaller y a higher
 * line.
 */
#include "game/ui/battle/FloatingTextStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

// A revive's blast kills a crowd around the turret in one frame: their texts must not share a line.
TEST(FloatingTextStack, TextsAppearingTogetherInOnePlaceStandOneAboveTheOther) {
  FloatingTextStack stack;
  std::set<float> lines;
  for (int i = 0; i < 5; ++i) {
    const engine::Vector2 at = stack.Place({360 + static_cast<float>(i % 2) * 10, 600}, 1.0);
    EXPECT_FLOAT_EQ(at.x, 360 + static_cast<float>(i % 2) * 10) << "only the height changes";
    // The set drops equal heights, so five entries at the end mean that no two texts share a line.
    lines.insert(at.y);
  }
  EXPECT_EQ(lines.size(), 5u);
  for (float y : lines) EXPECT_LE(y, 600);
}

TEST(FloatingTextStack, TextsApartInPlaceOrTimeKeepTheirOwnPlace) {
  struct Case {
    const char* what;
    engine::Vector2 second;
    double secondTime;
    float expectedY;
  };
  const Case cases[] = {
      {"far to the side", {360 + 2 * FloatingTextStack::kHalfWidth, 600}, 1.0, 600},
      {"well below", {360, 600 + 2 * FloatingTextStack::kLineHeight}, 1.0, 600 + 2 * FloatingTextStack::kLineHeight},
      {"after the first one has risen away", {360, 600}, 1.0 + FloatingTextStack::kWindowSeconds + 0.01, 600},
      {"in a new battle whose clock started again", {360, 600}, 0.2, 600},
      {"at the same place and moment", {360, 600}, 1.0, 600 - FloatingTextStack::kLineHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh stack for each case, so that only the one text placed at 1.0 can push the second.
    FloatingTextStack stack;
    stack.Place({360, 600}, 1.0);
    EXPECT_FLOAT_EQ(stack.Place(c.second, c.secondTime).y, c.expectedY);
  }
}

TEST(FloatingTextStack, AnEndlessCrowdStaysWithinItsLines) {
  FloatingTextStack stack;
  float highest = 600;
  for (int i = 0; i < 50; ++i) highest = std::min(highest, stack.Place({360, 600}, 1.0).y);
  EXPECT_GE(highest, 600 - FloatingTextStack::kMaxLines * FloatingTextStack::kLineHeight);
}
