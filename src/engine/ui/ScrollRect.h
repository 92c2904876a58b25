#pragma once
// A scrolling view: the content rect moves inside the viewport when dragged, keeps gliding with
// decaying speed when let go, and stops at the content's edges. Snapping carousels build on its
// normalised position and its drag events.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public DragHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // null: this object's rect
  bool horizontal = true, vertical = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of speed left after one second
  std::function<void()> onBeginDrag, onEndDrag;
  std::function<void(Vector2)> onValueChanged;

  // 0..1 along each axis: 0 = left/top edge shown, 1 = right/bottom edge shown.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  Vector2 velocity() const { return speed; }
  void StopMovement() { speed = {}; }
  // Moves the content (as far as its edges allow) so that a screen rect inside it stands at the
  // middle of the viewport, as a player scrolls to what they want to tap.
  void ScrollToShow(Rect target);
  bool isDragging() const { return dragging; }

  void OnBeginDrag(Vector2 position) override;
  void OnDrag(Vector2 position, Vector2 delta) override;
  void OnEndDrag(Vector2 position) override;
  void Update() override;

 private:
  Rect ViewRect() const;
  void MoveBy(Vector2 delta);
  Vector2 speed;
  bool dragging = false;
};

}  // namespace engine
