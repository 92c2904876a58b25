#pragma once
// Builds the one scene of the game: every object, template and view with its scene-set values,
// then wires the references. The caller begins the scene afterwards.

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

class GameScene {
 public:
  static void Build(engine::Scene& scene);
  // The state dump of the running game (the driver's `dump`, `expect` and `until`). With a key, at
  // least that top-level field, and the others only when they come cheaply with it.
  static nlohmann::json StateDump(engine::Scene& scene, std::string_view only = {});
};
