#pragma once
// Layout of an interface element in logical screen pixels (720 x 1280, y down). The element's rect
// comes from its anchors inside the parent's rect (the whole screen for a root), its size and its
// offset, as in most UI toolkits: anchors equal -> fixed size at an anchored point; anchors apart ->
// stretched with sizeDelta added. The object's Transform scale shrinks or grows the rect about its
// pivot (buttons shrink when pressed this way).

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;  // pivot offset from the anchor reference point, in px (y down)
  Vector2 sizeDelta{100, 100};

  // The element's rect on screen, scale applied.
  Rect ScreenRect() const;
  // The rect before this element's own scale (what its children lay out in, scaled by parents).
  Rect LayoutRect() const;
  // The same two, given the screen rect of the nearest parent with a RectTransform (kScreen for
  // none). A walk down the tree passes the parent's rect along instead of climbing back up for
  // every element, which costs a climb per level per element.
  Rect ScreenRectIn(const Rect& parentRect) const;
  Rect LayoutRectIn(const Rect& parentRect) const;
  Vector2 Size() const;  // unscaled width and height

  // Convenience setups.
  void SetFixed(Vector2 anchor, Vector2 position, Vector2 size);  // anchor point, offset, size
  void SetStretch(float left = 0, float top = 0, float right = 0, float bottom = 0);  // insets

  static RectTransform* Of(const GameObject* object);
  static constexpr Rect kScreen{0, 0, 720, 1280};
};

}  // namespace engine
