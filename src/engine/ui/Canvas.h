#pragma once
// The root of an interface tree. Canvases draw after the world, lowest sortingOrder first, and the
// pointer reaches the highest one first.

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases of active objects, by sortingOrder then creation.
  static std::vector<Canvas*> Sorted();
};

}  // namespace engine
