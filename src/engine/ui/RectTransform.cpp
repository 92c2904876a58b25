/*
 * Turns anchors, pivot, offset and size into a rect on screen. LayoutRect and ScreenRect call each
 * other up the ancestors until kScreen is reached, while the versions ending in In take the
 * parent's rect and do one level only. Both routes share LayoutRectIn and Scaled, so they agree
 * when given the same parent rect.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine {

RectTransform* RectTransform::Of(const GameObject* object) { return object ? object->GetComponent<RectTransform>() : nullptr; }

namespace {
// Ancestors without a RectTransform are passed over, so layout uses the nearest one that has it.
const RectTransform* ParentRect(const GameObject* o) {
  for (GameObject* p = o->parent(); p; p = p->parent())
    if (auto* rt = p->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

// The pivot point stays put: a rect 100 wide at x 0 with pivot 0.5 and scale 0.8 becomes 80 wide
// at x 10.
Rect Scaled(const Rect& r, Vector2 pivot, Vector3 scale) {
  if (scale.x == 1 && scale.y == 1) return r;
  float px = r.x + r.w * pivot.x, py = r.y + r.h * pivot.y;
  return {px - (px - r.x) * scale.x, py - (py - r.y) * scale.y, r.w * scale.x, r.h * scale.y};
}
}  // namespace

Rect RectTransform::LayoutRect() const {
  const RectTransform* parentRect = ParentRect(gameObject());
  return LayoutRectIn(parentRect ? parentRect->ScreenRect() : kScreen);
}

Rect RectTransform::LayoutRectIn(const Rect& p) const {
  float x0 = p.x + p.w * anchorMin.x, x1 = p.x + p.w * anchorMax.x;
  float y0 = p.y + p.h * anchorMin.y, y1 = p.y + p.h * anchorMax.y;
  float w = (x1 - x0) + sizeDelta.x, h = (y1 - y0) + sizeDelta.y;
  // The anchor reference point sits between the anchors at the pivot's fraction.
  float refX = x0 + (x1 - x0) * pivot.x, refY = y0 + (y1 - y0) * pivot.y;
  float px = refX + anchoredPosition.x, py = refY + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::ScreenRect() const { return Scaled(LayoutRect(), pivot, gameObject()->transform()->localScale); }

Rect RectTransform::ScreenRectIn(const Rect& parentRect) const {
  return Scaled(LayoutRectIn(parentRect), pivot, gameObject()->transform()->localScale);
}

Vector2 RectTransform::Size() const {
  Rect r = LayoutRect();
  return {r.w, r.h};
}

void RectTransform::SetFixed(Vector2 anchor, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

// Offsets follow from the centred pivot. In a 720 wide parent, left 10 and right 30 give width 680
// and offset -10, so the edges land at 10 and 690.
void RectTransform::SetStretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(left + right), -(top + bottom)};
  anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
}

}  // namespace engine
