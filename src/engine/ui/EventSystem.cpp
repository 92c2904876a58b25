/*
 * Turns the mouse state of each frame into press, drag, release and click calls. A press looks up
 * from the graphic hit for a pointer control and, separately, a drag control; held frames may hand
 * the press over to the drag; the release ends whichever of the two is left and clears the state.
 * That state is shared by the whole file, so one pointer is followed at a time.
 */
#include "engine/ui/EventSystem.h"

#include "engine/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceWalk.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

namespace {
struct Hit {
  GameObject* object = nullptr;
  bool interactive = false;
};

// Handles are kept as object ids, so a control destroyed mid-press is simply forgotten.
uint64_t pressedObject = 0, dragObject = 0;
Component* pressedComponent = nullptr;
Component* dragComponent = nullptr;
Vector2 pressPosition, lastPosition;
bool dragging = false;
bool overInterface = false;

Hit TopmostAt(Vector2 p) {
  Hit hit;
  InterfaceWalk::Walk([&](const InterfaceNode& node) {
    if (!node.blocksRaycasts || !node.clip.Contains(p) || !node.rect.Contains(p)) return;
    for (Graphic* g : node.graphics) {
      if (g->enabled() && g->raycastTarget) {
        // A later match overwrites an earlier one, so the last node walked wins. The return leaves
        // only this node's callback, not the walk.
        hit = {node.object, node.interactive};
        return;
      }
    }
  });
  return hit;
}

template <typename T>
Component* NearestWith(GameObject* o) {
  for (; o; o = o->parent())
    for (auto& c : o->allComponents())
      if (dynamic_cast<T*>(c.get()) && c->enabled()) return c.get();
  return nullptr;
}

// The id is looked up before c is touched, because c dangles once its object is freed. An object
// that has become inactive counts as gone too.
Component* Live(uint64_t id, Component* c) {
  Scene* s = Scene::current();
  return s && id && s->FindById(id) && c->gameObject()->activeInHierarchy() ? c : nullptr;
}
}  // namespace

Component* EventSystem::ControlAt(Vector2 position) {
  Hit hit = TopmostAt(position);
  return hit.object ? NearestWith<PointerHandler>(hit.object) : nullptr;
}

bool EventSystem::IsPointerOverInterface() { return overInterface; }

void EventSystem::Reset() {
  pressedObject = dragObject = 0;
  pressedComponent = dragComponent = nullptr;
  dragging = false;
  overInterface = false;
}

void EventSystem::Process() {
  Vector2 p = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    Hit hit = TopmostAt(p);
    overInterface = hit.object != nullptr;
    pressPosition = lastPosition = p;
    dragging = false;
    // A graphic that is not interactive still sets overInterface, but no control gets the press.
    pressedComponent = hit.object && hit.interactive ? NearestWith<PointerHandler>(hit.object) : nullptr;
    pressedObject = pressedComponent ? pressedComponent->gameObject()->id() : 0;
    dragComponent = hit.object && hit.interactive ? NearestWith<DragHandler>(hit.object) : nullptr;
    dragObject = dragComponent ? dragComponent->gameObject()->id() : 0;
    if (auto* h = dynamic_cast<PointerHandler*>(pressedComponent); h && h->AcceptsPointer()) h->OnPointerDown(p);
  } else if (Input::GetMouseButton(0)) {
    Component* drag = dragComponent ? Live(dragObject, dragComponent) : nullptr;
    // Measured from the press point, so slow movement adds up: at 5 px a frame in one direction
    // the drag starts on the third frame, at 15 px.
    if (!dragging && drag && Vector2::Distance(p, pressPosition) >= kDragThreshold) {
      dragging = true;
      // A drag takes over: the pressed control is released without a click.
      if (auto* h = dynamic_cast<PointerHandler*>(pressedComponent ? Live(pressedObject, pressedComponent) : nullptr))
        h->OnPointerUp(p);
      pressedComponent = nullptr;
      pressedObject = 0;
      dynamic_cast<DragHandler*>(drag)->OnBeginDrag(pressPosition);
    }
    if (dragging && drag && (p.x != lastPosition.x || p.y != lastPosition.y))
      dynamic_cast<DragHandler*>(drag)->OnDrag(p, p - lastPosition);
    lastPosition = p;
  }
  // Not an else of the branches above, so a press and a release seen in the same frame are both
  // delivered.
  if (Input::GetMouseButtonUp(0)) {
    if (dragging) {
      if (Component* drag = dragComponent ? Live(dragObject, dragComponent) : nullptr)
        dynamic_cast<DragHandler*>(drag)->OnEndDrag(p);
    } else if (Component* pressed = pressedComponent ? Live(pressedObject, pressedComponent) : nullptr) {
      auto* h = dynamic_cast<PointerHandler*>(pressed);
      h->OnPointerUp(p);
      // The control is looked up again after OnPointerUp, so there is no click when the pointer
      // has left it or a release listener has made it refuse the pointer.
      if (ControlAt(p) == pressed && h->AcceptsPointer()) h->OnPointerClick();
    }
    Reset();
  }
}

}  // namespace engine
