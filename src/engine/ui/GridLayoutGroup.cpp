/*
 * Places the active children that have a RectTransform in equal cells, and records what it read
 * and wrote. Arrange takes that snapshot while placing; IsArranged compares it with the present
 * state, including rects that other code may have changed, and the update arranges again on any
 * difference. An unchanged grid therefore costs a comparison and no writes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A grid's own height is set only while its vertical anchors meet (a fixed height).
bool FixedHeight(const RectTransform* rt) { return rt && rt->anchorMin.y == rt->anchorMax.y; }
}  // namespace

GridLayoutGroup::Settings GridLayoutGroup::CurrentSettings() const {
  return {cellSize, spacing, paddingLeft, paddingTop, constraintCount, fitHeight};
}

void GridLayoutGroup::Arrange() {
  lastSettings = CurrentSettings();
  placed.clear();
  // At least one column, since the count is a divisor below.
  int columns = std::max(1, constraintCount);
  int index = 0;
  for (Transform* child : gameObject()->transform()->children()) {
    GameObject* o = child->gameObject();
    RectTransform* rt = RectTransform::Of(o);
    Placed entry{child, o->id(), o->allComponents().size(), rt, o->activeSelf(), {}};
    if (entry.active && rt) {
      // Only placed children advance index, so an inactive one leaves no gap. With 3 columns,
      // index 4 lands in column 1, row 1.
      int col = index % columns, row = index / columns;
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->pivot = {0, 0};
      rt->sizeDelta = cellSize;
      rt->anchoredPosition = {paddingLeft + static_cast<float>(col) * (cellSize.x + spacing.x),
                              paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y)};
      entry.position = rt->anchoredPosition;
      ++index;
    }
    // Skipped children are recorded too, so switching one on later is noticed.
    placed.push_back(entry);
  }
  ownComponentCount = gameObject()->allComponents().size();
  ownRect = RectTransform::Of(gameObject());
  heightFitted = fitHeight && FixedHeight(ownRect);
  if (heightFitted) {
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. With cells 160 high and
    // spacing 16 the height is 480 + 32 = 512 plus paddingTop. With no rows, the max keeps the
    // spacing term from going negative.
    int rows = (index + columns - 1) / columns;
    ownRect->sizeDelta.y =
        paddingTop + static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    fittedHeight = ownRect->sizeDelta.y;
  }
  arranged = true;
}

// True when arranging now would write exactly what is already there. Components are only ever
// added to an object, so an unchanged count means an unchanged first RectTransform.
bool GridLayoutGroup::IsArranged() const {
  if (!arranged || !(CurrentSettings() == lastSettings)) return false;
  const GameObject* self = gameObject();
  if (self->allComponents().size() != ownComponentCount) return false;
  if ((fitHeight && FixedHeight(ownRect)) != heightFitted) return false;
  if (heightFitted && ownRect->sizeDelta.y != fittedHeight) return false;
  const std::vector<Transform*>& children = self->transform()->children();
  if (children.size() != placed.size()) return false;
  const Vector2 corner{0, 0};
  for (size_t i = 0; i < children.size(); ++i) {
    const Placed& p = placed[i];
    const GameObject* o = children[i]->gameObject();
    // A new child may reuse a freed one's address, so the id is compared as well. These checks
    // come before p.rect is read, because the remembered pointer is only good for the same object.
    if (children[i] != p.child || o->id() != p.id || o->activeSelf() != p.active ||
        o->allComponents().size() != p.componentCount)
      return false;
    if (!p.active || !p.rect) continue;
    const RectTransform* rt = p.rect;
    if (rt->anchorMin != corner || rt->anchorMax != corner || rt->pivot != corner || rt->sizeDelta != cellSize ||
        rt->anchoredPosition != p.position)
      return false;
  }
  return true;
}

}  // namespace engine
