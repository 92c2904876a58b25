#pragma once
// A fresh scene with reset clocks for each test, stepped one frame at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/scene/Scene.h"

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() { engine::Time::Reset(); }
  ~SceneTest() override { engine::Time::Reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(engine::Time::kFrameStep);
  }

  std::vector<std::string> log;  // outlives the scene, whose teardown still runs hooks
  engine::Scene scene;
};
