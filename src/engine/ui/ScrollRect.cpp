/*
 * Moves the content by changing its anchoredPosition. Dragging, gliding, jumping to a normalised
 * position and scrolling to a target all go through MoveBy, which holds the edge limits and
 * reports changes. OnDrag builds up the speed that Update spends once the drag has ended.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect ScrollRect::ViewRect() const {
  const RectTransform* v = viewport ? viewport : RectTransform::Of(gameObject());
  return v ? v->ScreenRect() : RectTransform::kScreen;
}

// The content may move until its far edge meets the viewport's far edge.
void ScrollRect::MoveBy(Vector2 delta) {
  if (!content) return;
  Rect view = ViewRect(), c = content->ScreenRect();
  Vector2 before = content->anchoredPosition;
  if (horizontal) {
    // With a 300 wide view at 0 and 500 wide content, x may run from -200 to 0. Content smaller
    // than the view would put minX above maxX; the inner min then pins it to the left edge and
    // keeps the clamp's bounds in order.
    float minX = view.x + view.w - c.w, maxX = view.x;
    float x = std::clamp(c.x + delta.x, std::min(minX, maxX), maxX);
    content->anchoredPosition.x += x - c.x;
  }
  if (vertical) {
    float minY = view.y + view.h - c.h, maxY = view.y;
    float y = std::clamp(c.y + delta.y, std::min(minY, maxY), maxY);
    content->anchoredPosition.y += y - c.y;
  }
  // Pushing against an edge changes nothing, so listeners are not called.
  if (content->anchoredPosition != before && onValueChanged) onValueChanged(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
  if (!content) return {};
  Rect view = ViewRect(), c = content->ScreenRect();
  float spanX = c.w - view.w, spanY = c.h - view.h;
  // An axis with nothing to scroll reads 0, which also avoids dividing by zero.
  return {spanX > 0 ? std::clamp((view.x - c.x) / spanX, 0.0f, 1.0f) : 0.0f,
          spanY > 0 ? std::clamp((view.y - c.y) / spanY, 0.0f, 1.0f) : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  if (!content) return;
  Rect view = ViewRect(), c = content->ScreenRect();
  Vector2 target{view.x - std::max(0.0f, c.w - view.w) * std::clamp(p.x, 0.0f, 1.0f),
                 view.y - std::max(0.0f, c.h - view.h) * std::clamp(p.y, 0.0f, 1.0f)};
  MoveBy({horizontal ? target.x - c.x : 0, vertical ? target.y - c.y : 0});
}

void ScrollRect::ScrollToShow(Rect target) {
  const Rect view = ViewRect();
  // A glide still running would carry the target away from the middle again.
  speed = {};
  MoveBy({horizontal ? (view.x + view.w / 2) - (target.x + target.w / 2) : 0,
          vertical ? (view.y + view.h / 2) - (target.y + target.h / 2) : 0});
}

void ScrollRect::OnBeginDrag(Vector2) {
  dragging = true;
  speed = {};
  if (onBeginDrag) onBeginDrag();
}

void ScrollRect::OnDrag(Vector2, Vector2 delta) {
  Vector2 d{horizontal ? delta.x : 0, vertical ? delta.y : 0};
  MoveBy(d);
  float dt = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : Time::kFrameStep;
  // Averaging with the previous speed evens out jerky input: 10 px in 0.02 s is 500 px/s, which
  // from rest gives 250.
  speed = Vector2::Lerp(speed, d / dt, 0.5f);
}

void ScrollRect::OnEndDrag(Vector2) {
  dragging = false;
  if (!inertia) speed = {};
  if (onEndDrag) onEndDrag();
}

// Scrolling is interface motion: it runs in real time, whatever the battle speed.
void ScrollRect::Update() {
  if (dragging || (speed.x == 0 && speed.y == 0)) return;
  float dt = Time::unscaledDeltaTime;
  MoveBy(speed * dt);
  // Raising the rate to dt makes the decay independent of frame rate: two half-second steps leave
  // the same fraction as one whole second.
  speed *= std::pow(decelerationRate, dt);
  // Decay alone would only creep towards zero, so below 5 px/s the glide ends.
  if (speed.Magnitude() < 5) speed = {};
}

}  // namespace engine
