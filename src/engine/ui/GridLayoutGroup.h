#pragma once
// Lays out the active children of its object in a grid of equal cells, row by row, with a fixed
// number of columns; the object's own height grows to fit the rows (for scrolling lists).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class Transform;

class GridLayoutGroup : public Component {
 public:
  Vector2 cellSize{160, 160};
  Vector2 spacing{16, 16};
  float paddingLeft = 0, paddingTop = 0;
  int constraintCount = 3;  // columns
  bool fitHeight = true;

  // Places the children now (also done by the update whenever anything the layout depends on
  // changed since the last time).
  void Arrange();
  void Update() override {
    if (!IsArranged()) Arrange();
  }

 private:
  // What the last Arrange saw and wrote, so the update can tell whether placing again would change
  // anything: the settings, every child in order (identity, whether it is active, its components,
  // the place written), and the grid's own rect.
  struct Settings {
    Vector2 cellSize, spacing;
    float paddingLeft, paddingTop;
    int constraintCount;
    bool fitHeight;
    bool operator==(const Settings&) const = default;
  };
  struct Placed {
    const Transform* child;
    uint64_t id;
    size_t componentCount;
    RectTransform* rect;  // null when the child has none
    bool active;
    Vector2 position;
  };
  Settings CurrentSettings() const;
  bool IsArranged() const;

  bool arranged = false;
  Settings lastSettings{};
  std::vector<Placed> placed;
  size_t ownComponentCount = 0;
  RectTransform* ownRect = nullptr;
  bool heightFitted = false;  // the grid's own height was set
  float fittedHeight = 0;
};

}  // namespace engine
