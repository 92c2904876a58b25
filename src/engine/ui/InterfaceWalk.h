#pragma once
// Walks the interface the way it is drawn: canvases by sorting order, each tree depth first in
// sibling order, skipping inactive objects. Drawing, tapping and the driver all use this one walk,
// so what a player sees on top is what receives the tap. It runs every window frame, so it passes
// each parent's rect down rather than climbing back up, and keeps each object's interface
// components from one walk to the next rather than testing every component's type again.

#include <functional>
#include <span>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;

struct InterfaceNode {
  GameObject* object;
  const RectTransform* rectTransform;  // null for objects without one (they inherit the parent's rect)
  Rect rect;
  float alpha;       // canvas-group alphas multiplied down the tree
  bool interactive;  // no canvas group above locks input
  bool blocksRaycasts;
  Rect clip;         // intersection of the masks above; the whole screen when none
  // The object's graphics in component order, enabled or not (check enabled() when using one).
  std::span<Graphic* const> graphics;
};

class InterfaceWalk {
 public:
  // visit is called on entering a node; leave (optional) after its subtree.
  static void Walk(const std::function<void(const InterfaceNode&)>& visit,
                   const std::function<void(const InterfaceNode&)>& leave = nullptr);
  static Rect Intersect(const Rect& a, const Rect& b);
  // Objects whose interface parts (rect, group, mask, graphics) the walk keeps between walks.
  static size_t CachedObjects();
};

}  // namespace engine
