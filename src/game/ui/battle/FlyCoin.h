#pragma once
// One coin of a reward stream: flies through its path's points at a steady speed, in game time,
// and switches itself off at the last one.

#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

class FlyCoin : public engine::Component {
 public:
  static constexpr float kSpeed = 20;        // world units per second
  static constexpr float kArriveDistance = 0.1f;

  std::vector<engine::Vector3> path;  // scene-set (or set by the stream before each flight)
  int pathIndex = 0;
  engine::Vector3 currentPos;
  engine::Vector3 nextPos;
  float speed = 0;
  bool stopFly = true;

  // Back to the start of the path.
  void StartFly();
  void Update() override;
};
