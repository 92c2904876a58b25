#pragma once
// Draws one frame of the scene: the camera's background, the world's sprites by sorting order,
// then every canvas of the interface. Used by the window each frame and by headless screenshots.

namespace engine {

class Renderer;

class SceneRenderer {
 public:
  static void Draw(Renderer& renderer);
  // Called after the world and before the interface: the battle draws bars and effects here.
  static inline void (*worldOverlay)(Renderer&) = nullptr;
};

}  // namespace engine
