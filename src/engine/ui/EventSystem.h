#pragma once
// Routes the pointer to the interface once a frame, before the updates: a press goes to the
// topmost graphic under the pointer that takes taps, and to the nearest control above it; moving
// far enough while held turns the press into a drag of the nearest scroll view (the press is then
// cancelled); releasing over the pressed control clicks it.

#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

class Component;
class GameObject;

class EventSystem {
 public:
  static constexpr float kDragThreshold = 12;  // px

  // Reads Input for this frame and delivers the pointer events.
  static void Process();
  // The control (a component that takes the pointer) on top at position, or null.
  static Component* ControlAt(Vector2 position);
  // True while the pointer is over some interface graphic that blocks it (the world below is not tapped).
  static bool IsPointerOverInterface();
  static void Reset();
};

}  // namespace engine
