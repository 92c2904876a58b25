#pragma once
// Builds the one scene of the game: every object, template and view with its scene-set values,
// then wires the references. The caller begins the scene afterwards.

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

class GameScene {
 public:
  static void Build(engine::Scene& scene);
  // The state dump of the running game (the driver's `dump`, `expect` and `until`).
  static nlohmann::json StateDump(engine::Scene& scene);
};
