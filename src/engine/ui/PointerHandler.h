#pragma once
// Interfaces of components that take pointer input from the event system. Positions are logical
// screen pixels.

#include "engine/math/Vector.h"

namespace engine {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(Vector2 /*position*/) {}
  virtual void OnPointerUp(Vector2 /*position*/) {}
  virtual void OnPointerClick() {}
  // False for controls that ignore the pointer right now (not interactable).
  virtual bool AcceptsPointer() const { return true; }
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(Vector2 /*position*/) {}
  virtual void OnDrag(Vector2 /*position*/, Vector2 /*delta*/) {}
  virtual void OnEndDrag(Vector2 /*position*/) {}
};

}  // namespace engine
