#pragma once
// Behaviour attached to a scene object. The scene calls the hooks in a fixed order:
//   Awake      once, when the object is first active in the hierarchy (or when the scene begins)
//   OnEnable   every time the component becomes enabled and its object active
//   Start      once, before the component's first Update
//   Update     every frame while enabled and active
//   OnTriggerEnter  once per new contact of one of the object's colliders (after the frame's updates)
//   OnDisable  when disabled, deactivated or destroyed
//   OnDestroy  when the object is destroyed (at the end of the frame)
// Hooks cost a virtual call each, so components only override what they use.

#include <cstddef>
#include <cstdint>

#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider2D;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  // Packed by size with their kind (see BlockCache.h), so that a frame's walk over a crowd's
  // components reads memory in order; the virtual destructor hands delete the real size.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return owner; }
  Transform* transform() const;
  Scene& scene() const;

  bool enabled() const { return isEnabled; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Routines belong to the component and end when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The application was paused/resumed, lost/gained focus, or is quitting (window mode and quit).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Collider2D;

  GameObject* owner = nullptr;
  uint64_t order = 0;  // creation order across the scene
  // Whether the class overrides Start and Update (unknown counts as yes). The scene walks only the
  // components that have something to run, so sprites and colliders cost nothing per frame.
  bool hasStart = true;
  bool hasUpdate = true;
  // Places in the scene's lists (npos: not listed), so that a destroyed component leaves them in O(1).
  static constexpr size_t npos = static_cast<size_t>(-1);
  size_t sceneSlot = npos;
  size_t startSlot = npos;
  size_t updateSlot = npos;
  bool isEnabled = true;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool isCollider = false;     // a Collider2D: told when its object is marked for destruction
  // Its object went inactive: the frame's walks skip it without reading it (see Scene::Sleep).
  bool asleep = false;
};

}  // namespace engine
