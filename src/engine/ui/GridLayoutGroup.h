#pragma once
// Lays out the active children of its object in a grid of equal cells, row by row, with a fixed
// number of columns; the object's own height grows to fit the rows (for scrolling lists).

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class GridLayoutGroup : public Component {
 public:
  Vector2 cellSize{160, 160};
  Vector2 spacing{16, 16};
  float paddingLeft = 0, paddingTop = 0;
  int constraintCount = 3;  // columns
  bool fitHeight = true;

  // Places the children now (also done every frame while enabled).
  void Arrange();
  void Update() override { Arrange(); }
};

}  // namespace engine
