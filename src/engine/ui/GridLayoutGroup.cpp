#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Arrange() {
  int columns = std::max(1, constraintCount);
  int index = 0;
  for (Transform* child : gameObject()->transform()->children()) {
    GameObject* o = child->gameObject();
    RectTransform* rt = RectTransform::Of(o);
    if (!o->activeSelf() || !rt) continue;
    int col = index % columns, row = index / columns;
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = cellSize;
    rt->anchoredPosition = {paddingLeft + static_cast<float>(col) * (cellSize.x + spacing.x),
                            paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y)};
    ++index;
  }
  if (fitHeight)
    if (RectTransform* self = RectTransform::Of(gameObject()); self && self->anchorMin.y == self->anchorMax.y) {
      int rows = (index + columns - 1) / columns;
      self->sizeDelta.y = paddingTop + static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    }
}

}  // namespace engine
