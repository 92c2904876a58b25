// The boost countdown: started, lengthened by five minutes, counted down in game time, hidden at 0.

#include "game/ui/battle/BoostButton.h"

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

// BoostButton reads the static time scale, so the clock is reset on entry and again on exit;
// otherwise the factor of 60 set below would carry into later tests of the same process.
TEST(BoostButton, StartsFullAddsFiveMinutesAndHidesItsTextWhenItRunsOut) {
  engine::Time::Reset();
  engine::Scene scene;
  engine::GameObject* button = scene.CreateObject("boostBtn");
  engine::GameObject* label = scene.CreateObject("timerTxt", button);
  auto* boost = button->AddComponent<BoostButton>();
  boost->text = label->AddComponent<engine::Text>();
  // The full length is 60 s, so the values run 60, then 60 + 300 = 360, then 660.
  boost->cowntDownTimer = 60;
  scene.Begin();
  EXPECT_FALSE(label->activeSelf());
  EXPECT_FALSE(boost->isActive);

  boost->ActiveTimer();
  EXPECT_TRUE(label->activeSelf());
  EXPECT_EQ(boost->timer, 60);
  boost->ActiveTimer();
  EXPECT_EQ(boost->timer, 360) << "a second start while running adds five minutes";
  boost->AddMoreMinutes();
  EXPECT_EQ(boost->timer, 660);

  engine::Time::timeScale = 60;  // a second of game time a frame
  for (int i = 0; i < 10; ++i) scene.Step(engine::Time::kFrameStep);
  EXPECT_NEAR(boost->timer, 650, 0.01f);
  EXPECT_EQ(boost->text->text, "10m 50s");
  // About 650 s are left and each frame takes one, so 660 frames pass zero with ten to spare.
  for (int i = 0; i < 660; ++i) scene.Step(engine::Time::kFrameStep);
  EXPECT_FALSE(boost->isActive);
  EXPECT_FALSE(label->activeSelf());
  boost->ActiveTimer();
  EXPECT_EQ(boost->timer, 60) << "after running out it starts full again";
  engine::Time::Reset();
}
