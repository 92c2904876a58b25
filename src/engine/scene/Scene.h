#pragma once
// The one scene: owns every object and runs the frame. One frame, always in this order:
//   input (fed by the app) -> Start of new components, then Update of active components in creation
//   order -> routines resumed -> tweens stepped -> trigger contacts -> end-of-frame routines ->
//   pending destroys -> render (window mode, by the app).
// The scene is built first (objects, components, references), then Begin() runs the creation and
// first-active hooks, so references set by the builders are in place when Awake runs.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineScheduler.h"

namespace engine {

class TweenManager;
class Physics2D;
class ObjectPool;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene being run (the last one constructed and not yet destroyed).
  static Scene* current();

  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // Marks the object and its children for destruction at the end of this frame.
  void Destroy(GameObject* object);
  // Switches every child of parent off at once and destroys it at the end of this frame; the parent
  // stays.
  void DestroyChildren(GameObject* parent);
  // The live object with this id, or null once it is destroyed: for references that may outlive
  // their target. IsAlive never touches the object, so it is safe on a freed pointer (though a new
  // object may reuse the address: keep ids for long-lived references).
  GameObject* FindById(uint64_t id) const;
  bool IsAlive(const GameObject* object) const;
  // Ends one life of a pooled object that stays in the scene: the tweens of it and its children end
  // before they move again and every one of them takes a new id, so whatever kept an id from that life (a target, a
  // hit list, a delayed despawn) finds nothing, as it would after a destroy.
  void EndLife(GameObject* object);
  // The objects marked by Destroy this frame, in marking order; they are freed at its end.
  const std::vector<GameObject*>& pendingDestroys() const { return pendingDestroy; }

  // The first object named name (active only unless includeInactive), roots in creation order, then
  // depth first.
  GameObject* FindObject(const std::string& name, bool includeInactive = false) const;
  // The component T of the first object named name, active or not; null when either is missing.
  template <typename T>
  T* FindComponent(const std::string& name) const {
    GameObject* o = FindObject(name, true);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // "A/B/C": C somewhere under B somewhere under A (active objects only).
  GameObject* FindPath(const std::string& path) const;
  const std::vector<GameObject*>& roots() const {
    if (rootGaps > 0) CompactRoots();
    return rootObjects;
  }

  // Runs Awake and OnEnable for everything built so far; from then on new components get their
  // hooks as they are added.
  void Begin();
  bool hasBegun() const { return begun; }
  // One frame of step seconds of real time (the frame order above, without rendering).
  void Step(float step);

  // Application hooks, forwarded to every component of active objects.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  RoutineScheduler& routines() { return routineScheduler; }
  TweenManager& tweens() { return *tweenManager; }
  Physics2D& physics() { return *physicsWorld; }
  ObjectPool& pool() { return *objectPool; }

  size_t objectCount() const { return objects.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  void Register(Component* component);
  // The walks skip a sleeping component by its list entry alone, never reading it: a crowd's pooled
  // instances waiting inactive then cost a frame nothing. A component sleeps only while its object
  // is inactive in the hierarchy, and every way back to active wakes it first (activation, a new
  // parent), so a sleeper is always one the walk would have passed over.
  void Sleep(Component* c, bool asleep);
  void WakeSubtree(GameObject* object);
  // Components in creation order. Removal leaves a null, closed up once the gaps are an eighth of
  // the list, so a frame that destroys a few objects does not walk every component; each component
  // knows its place in the list through a slot member.
  struct ComponentList {
    std::vector<Component*> items;
    // Each item's object, side by side with the items: the frame's walk fetches both ahead from
    // these lists at once instead of learning the object from the component. Null for a gap and for
    // a sleeping component.
    std::vector<GameObject*> owners;
    size_t gaps = 0;
    size_t Component::*slot;

    explicit ComponentList(size_t Component::*s) : slot(s) {}
    void Add(Component* c);
    void Remove(Component* c);
    void Mark(Component* c);  // its entry after it fell asleep or woke
    // Drops the gaps and the components keep(c) refuses, keeping the order.
    template <typename Keep>
    void Compact(Keep keep);
  };

  void RunUpdates();
  void FlushDestroys();
  // The live components in creation order, for hooks that may add more.
  std::vector<Component*> ComponentSnapshot() const;
  static void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
  static GameObject* SearchPath(GameObject* o, const std::vector<std::string>& parts, size_t part);

  std::unordered_map<uint64_t, std::unique_ptr<GameObject>> objects;
  std::unordered_set<const GameObject*> livePointers;
  // Objects created as roots, in creation order (one built as a root and parented later stays listed).
  // A destroyed one leaves a null, closed up like the component lists' gaps.
  mutable std::vector<GameObject*> rootObjects;
  mutable size_t rootGaps = 0;
  void CompactRoots() const;
  ComponentList components{&Component::sceneSlot};  // all of them
  ComponentList unstarted{&Component::startSlot};   // not yet started, with a Start or an Update to run
  ComponentList updaters{&Component::updateSlot};   // with an Update of their own
  std::vector<GameObject*> pendingDestroy;
  // Kept between calls so that a steady frame (deaths, despawns, destroys) allocates nothing.
  std::vector<GameObject*> subtreeScratch;
  std::vector<GameObject*> flushBatch;
  std::vector<uint64_t> idScratch;
  std::vector<Transform*> activationStack;  // children being walked by activation changes, nested
  uint64_t nextObjectId = 1;
  uint64_t nextComponentOrder = 1;
  bool begun = false;
  bool componentsRemoved = false;

  RoutineScheduler routineScheduler;
  std::unique_ptr<TweenManager> tweenManager;
  std::unique_ptr<Physics2D> physicsWorld;
  std::unique_ptr<ObjectPool> objectPool;
  Scene* previous = nullptr;
};

}  // namespace engine
