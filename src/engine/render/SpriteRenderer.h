#pragma once
// A picture in the world, centred on its object. Drawn before the interface, lowest sortingOrder
// first (the battle sorts by height so nearer things cover farther ones).

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::string sprite;       // resource path; empty draws nothing
  Vector2 size{1, 1};       // world units before the transform's scale
  Vector2 pivot{0.5f, 0.5f};
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false, flipY = false;
  // The picture last drawn, so a crowd of sprites skips the texture cache's lookup by path.
  Renderer::TextureMemo textureMemo;

  void OnEnable() override;
  void OnDisable() override;

  // Every enabled renderer of active objects, in the order they were enabled.
  static const std::vector<SpriteRenderer*>& Active();

 private:
  size_t slot = 0;
};

}  // namespace engine
