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
  // The live object with this id, or null once it is destroyed: for references that may outlive
  // their target. IsAlive never touches the object, so it is safe on a freed pointer (though a new
  // object may reuse the address: keep ids for long-lived references).
  GameObject* FindById(uint64_t id) const;
  bool IsAlive(const GameObject* object) const;

  // The first object named name (active only unless includeInactive), roots in creation order, then
  // depth first.
  GameObject* FindObject(const std::string& name, bool includeInactive = false) const;
  // "A/B/C": C somewhere under B somewhere under A (active objects only).
  GameObject* FindPath(const std::string& path) const;
  const std::vector<GameObject*>& roots() const { return rootObjects; }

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
  void Register(Component* component);
  void RunUpdates();
  void FlushDestroys();
  // Closes the gaps destroyed components left in the component list.
  void CompactComponents();
  // The live components in creation order (the list without its gaps), for hooks that may add more.
  std::vector<Component*> ComponentSnapshot() const;
  void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
  static GameObject* SearchPath(GameObject* o, const std::vector<std::string>& parts, size_t part);

  std::unordered_map<uint64_t, std::unique_ptr<GameObject>> objects;
  std::unordered_set<const GameObject*> livePointers;
  std::vector<GameObject*> rootObjects;
  // Creation order. A destroyed component leaves a null until enough gaps gather to be worth
  // closing, so a frame that destroys a few objects does not walk every component.
  std::vector<Component*> components;
  size_t componentGaps = 0;
  std::vector<GameObject*> pendingDestroy;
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
