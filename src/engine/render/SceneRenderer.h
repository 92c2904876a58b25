#pragma once
// Draws one frame of the scene: the camera's background, the world's sprites by sorting order,
// then every canvas of the interface. Used by the window each frame and by headless screenshots.

namespace engine {

class Renderer;

class SceneRenderer {
 public:
  static void Draw(Renderer& renderer);
  // The window's frame: walks the scene noting what it would draw, and rasterises only when that
  // differs from the frame last drawn, or when forced (the window was exposed or resized, input
  // arrived). True when it drew: then the caller presents.
  static bool DrawIfChanged(Renderer& renderer, bool force);
  // Called after the world and before the interface: the battle draws bars and effects here.
  static inline void (*worldOverlay)(Renderer&) = nullptr;
};

}  // namespace engine
