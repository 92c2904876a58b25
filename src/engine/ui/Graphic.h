#pragma once
// Something an interface element draws (image, text). Graphics are drawn in hierarchy order under
// their canvas, and the topmost one under the pointer with raycastTarget set receives the tap.

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Draws into rect with the subtree's alpha multiplied in.
  virtual void Draw(Renderer& renderer, const Rect& rect, float alpha) = 0;
};

}  // namespace engine
