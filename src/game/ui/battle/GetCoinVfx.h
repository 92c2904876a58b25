#pragma once
// A stream of coins flying from a reward to the coin counter's corner: the coins start one after
// another, 0.075 s of game time apart, each along its own path.

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}
class FlyCoin;

class GetCoinVfx : public engine::Component {
 public:
  static constexpr float kCoinInterval = 0.075f;

  // Scene-set.
  std::vector<FlyCoin*> coinObjectList;
  // When both are set, each stream's paths are laid from the source to the target at the moment it
  // starts (the corner is only known once the camera is), fanning out a little so the coins do not
  // fly on top of each other.
  engine::Transform* source = nullptr;
  engine::Transform* target = nullptr;

  void SpawnCoinVfx();

 private:
  engine::Routine Stream();
  void LayPaths();
};
