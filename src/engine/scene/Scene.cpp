#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ObjectPool.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
Scene* currentScene = nullptr;
}

Scene::Scene()
    : tweenManager(std::make_unique<TweenManager>(*this)),
      physicsWorld(std::make_unique<Physics2D>()),
      objectPool(std::make_unique<ObjectPool>(*this)),
      previous(currentScene) {
  currentScene = this;
}

Scene::~Scene() {
  routineScheduler.StopAll();
  tweenManager->KillAll();
  // Destroy hooks run for every object still alive, roots first in creation order.
  for (GameObject* root : rootObjects)
    if (root) Destroy(root);
  FlushDestroys();
  if (currentScene == this) currentScene = previous;
}

Scene* Scene::current() { return currentScene; }

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
  uint64_t id = nextObjectId++;
  auto object = std::make_unique<GameObject>(*this, name, id);
  GameObject* raw = object.get();
  objects.emplace(id, std::move(object));
  livePointers.insert(raw);
  if (parent) {
    raw->transform()->SetParent(parent->transform());
  } else {
    raw->rootSlot = rootObjects.size();
    rootObjects.push_back(raw);
  }
  return raw;
}

void Scene::DestroyChildren(GameObject* parent) {
  if (!parent) return;
  // A copy: switching a child off or destroying it must not disturb the walk.
  const std::vector<Transform*> children = parent->transform()->children();
  for (Transform* child : children) {
    GameObject* object = child->gameObject();
    if (object->isDestroyed()) continue;
    object->SetActive(false);
    Destroy(object);
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending || !IsAlive(object)) return;
  std::vector<GameObject*>& subtree = subtreeScratch;
  subtree.clear();
  CollectSubtree(object, subtree);
  // A child destroyed on its own earlier in the frame is pending already: list it once, or the
  // flush would free it twice.
  for (GameObject* o : subtree) {
    if (o->destroyPending) continue;
    o->destroyPending = true;
    pendingDestroy.push_back(o);
    for (auto& c : o->components)
      if (c->isCollider) static_cast<Collider2D*>(c.get())->OwnerDestroyed();
  }
}

void Scene::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->transform()->children()) CollectSubtree(child->gameObject(), out);
}

void Scene::EndLife(GameObject* object) {
  if (!object || object->destroyPending || !IsAlive(object)) return;
  std::vector<GameObject*>& subtree = subtreeScratch;
  subtree.clear();
  CollectSubtree(object, subtree);
  // The map's node moves to the new key: no allocation.
  for (GameObject* o : subtree) {
    tweenManager->KillTargetLater(o->objectId);
    auto node = objects.extract(o->objectId);
    o->objectId = nextObjectId++;
    node.key() = o->objectId;
    objects.insert(std::move(node));
  }
}

GameObject* Scene::FindById(uint64_t id) const {
  auto it = objects.find(id);
  return it == objects.end() || it->second->destroyPending ? nullptr : it->second.get();
}

// By address, never dereferencing: the object may already be freed.
bool Scene::IsAlive(const GameObject* object) const { return object && livePointers.count(object) != 0; }

namespace {
GameObject* FindIn(GameObject* o, const std::string& name, bool includeInactive) {
  if (!includeInactive && !o->activeSelf()) return nullptr;
  if (o->name == name && !o->isDestroyed()) return o;
  for (Transform* child : o->transform()->children())
    if (GameObject* found = FindIn(child->gameObject(), name, includeInactive)) return found;
  return nullptr;
}
}  // namespace

GameObject* Scene::FindObject(const std::string& name, bool includeInactive) const {
  for (GameObject* root : rootObjects)
    if (GameObject* found = root ? FindIn(root, name, includeInactive) : nullptr) return found;
  return nullptr;
}

GameObject* Scene::FindPath(const std::string& path) const {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (GameObject* root : rootObjects)
    if (GameObject* found = root ? SearchPath(root, parts, 0) : nullptr) return found;
  return nullptr;
}

// Depth first over active objects; each part must match an object below the previous part's match.
GameObject* Scene::SearchPath(GameObject* o, const std::vector<std::string>& parts, size_t part) {
  if (!o->activeSelf() || o->isDestroyed()) return nullptr;
  if (o->name == parts[part]) {
    if (part + 1 == parts.size()) return o;
    for (Transform* child : o->transform()->children())
      if (GameObject* found = SearchPath(child->gameObject(), parts, part + 1)) return found;
  }
  for (Transform* child : o->transform()->children())
    if (GameObject* found = SearchPath(child->gameObject(), parts, part)) return found;
  return nullptr;
}

void Scene::CompactRoots() const {
  size_t kept = 0;
  for (GameObject* o : rootObjects)
    if (o) {
      o->rootSlot = kept;
      rootObjects[kept++] = o;
    }
  rootObjects.resize(kept);
  rootGaps = 0;
}

void Scene::ComponentList::Add(Component* c) {
  c->*slot = items.size();
  items.push_back(c);
  owners.push_back(c->asleep ? nullptr : c->owner);
}

void Scene::ComponentList::Mark(Component* c) {
  const size_t at = c->*slot;
  if (at != Component::npos) owners[at] = c->asleep ? nullptr : c->owner;
}

void Scene::Sleep(Component* c, bool asleep) {
  if (c->asleep == asleep) return;
  c->asleep = asleep;
  unstarted.Mark(c);
  updaters.Mark(c);
}

void Scene::WakeSubtree(GameObject* object) {
  for (auto& c : object->components) Sleep(c.get(), false);
  for (Transform* child : object->transform()->children()) WakeSubtree(child->gameObject());
}

template <typename Keep>
void Scene::ComponentList::Compact(Keep keep) {
  size_t kept = 0;
  for (Component* c : items) {
    if (!c) continue;
    if (!keep(c)) {
      c->*slot = Component::npos;
      continue;
    }
    c->*slot = kept;
    owners[kept] = c->asleep ? nullptr : c->owner;
    items[kept++] = c;
  }
  items.resize(kept);
  owners.resize(kept);
  gaps = 0;
}

void Scene::ComponentList::Remove(Component* c) {
  size_t& at = c->*slot;
  if (at == Component::npos) return;
  items[at] = nullptr;
  owners[at] = nullptr;
  at = Component::npos;
  ++gaps;
  if (gaps * 8 > items.size()) Compact([](Component*) { return true; });
}

void Scene::Register(Component* component) {
  component->order = nextComponentOrder++;
  // Built inactive into a running scene (a pool's reserve): asleep until its first activation.
  if (begun && !component->owner->activeInHierarchy()) component->asleep = true;
  components.Add(component);
  // A component with neither hook is never walked by the frame: starting it would change nothing.
  if (component->hasStart || component->hasUpdate) unstarted.Add(component);
  if (component->hasUpdate) updaters.Add(component);
}

std::vector<Component*> Scene::ComponentSnapshot() const {
  std::vector<Component*> snapshot;
  snapshot.reserve(components.items.size() - components.gaps);
  for (Component* c : components.items)
    if (c) snapshot.push_back(c);
  return snapshot;
}

void Scene::Begin() {
  if (begun) return;
  begun = true;
  // Creation hooks for every active component first, then the enable hooks, both in creation order.
  std::vector<Component*> snapshot = ComponentSnapshot();
  for (Component* c : snapshot)
    if (!c->awoken && c->owner->activeInHierarchy() && !c->owner->destroyPending) {
      c->awoken = true;
      c->Awake();
    }
  for (Component* c : snapshot)
    if (c->awoken && c->isEnabled && !c->enabledCalled && c->owner->activeInHierarchy() && !c->owner->destroyPending) {
      c->enabledCalled = true;
      c->OnEnable();
    }
}

void Scene::RunUpdates() {
  // Components added during this pass (by a Start or an Update) wait for the next frame. Nothing
  // leaves a list while it is walked (destroyed components leave at the end of the frame), so the
  // counts taken here mark where the frame's components end.
  const size_t startCount = unstarted.items.size();
  const size_t updateCount = updaters.items.size();
  size_t startedNow = 0;
  for (size_t i = 0; i < startCount; ++i) {
    if (!unstarted.owners[i]) continue;  // a gap, or asleep
    Component* c = unstarted.items[i];
    if (!c->started && c->isEnabled && c->awoken && c->owner->activeInHierarchy()) {
      c->started = true;
      ++startedNow;
      c->Start();
    }
  }
  if (startedNow > 0) unstarted.Compact([](Component* c) { return !c->started; });
  // A crowd's components and objects are too many for the cache: each component and its object are
  // fetched a few places ahead, both from the lists, so that the waits overlap.
  constexpr size_t kAhead = 12;
  for (size_t i = 0; i < updateCount; ++i) {
    if (i + kAhead < updateCount)
      if (const GameObject* o = updaters.owners[i + kAhead]) {
        __builtin_prefetch(updaters.items[i + kAhead]);
        // The line with the active flag (the address is only computed, never read).
        __builtin_prefetch(&o->isActive);
      }
    if (!updaters.owners[i]) continue;  // a gap, or asleep
    Component* c = updaters.items[i];
    // An object destroyed earlier in the frame still updates: destruction happens at the end of it.
    if (c->started && c->isEnabled && c->owner->activeInHierarchy()) c->Update();
  }
}

void Scene::Step(float step) {
  if (!begun) Begin();
  Time::Advance(step);
  RunUpdates();
  routineScheduler.ResumeFrame();
  tweenManager->Step();
  physicsWorld->Step();
  routineScheduler.ResumeEndOfFrame();
  FlushDestroys();
}

void Scene::FlushDestroys() {
  // Destroy hooks may destroy more objects; keep flushing until nothing is pending.
  while (!pendingDestroy.empty()) {
    std::vector<GameObject*>& batch = flushBatch;
    batch.clear();
    batch.swap(pendingDestroy);
    for (GameObject* o : batch) {
      for (auto& c : o->components) {
        if (c->enabledCalled) {
          c->enabledCalled = false;
          c->OnDisable();
        }
        routineScheduler.StopAllOf(c.get());
        if (c->awoken) c->OnDestroy();
        routineScheduler.ForgetOwner(c.get());
      }
    }
    // One pass over the tweens for the whole batch: walking them once per object made a frame with
    // many deaths cost the square of the crowd.
    std::vector<uint64_t>& ids = idScratch;
    ids.clear();
    for (GameObject* o : batch) ids.push_back(o->id());
    std::sort(ids.begin(), ids.end());
    tweenManager->KillTargets(ids);
    for (GameObject* o : batch) {
      objectPool->Forget(o);
      o->transform()->DetachFromParent();
      // Children of a destroyed object are in the batch too; unlink so nothing points at freed memory.
      for (Transform* child : o->transform()->children()) child->parentTransform = nullptr;
      o->transform()->childList.clear();
    }
    for (GameObject* o : batch)
      if (o->rootSlot != Component::npos) {
        rootObjects[o->rootSlot] = nullptr;
        o->rootSlot = Component::npos;
        ++rootGaps;
      }
    if (rootGaps * 8 > rootObjects.size()) CompactRoots();
    for (GameObject* o : batch)
      for (auto& c : o->components) {
        components.Remove(c.get());
        unstarted.Remove(c.get());
        updaters.Remove(c.get());
      }
    for (GameObject* o : batch) {
      livePointers.erase(o);
      objects.erase(o->id());
    }
  }
}

void Scene::SendApplicationPause(bool paused) {
  std::vector<Component*> snapshot = ComponentSnapshot();
  for (Component* c : snapshot)
    if (c->awoken && c->owner->activeInHierarchy()) c->OnApplicationPause(paused);
}

void Scene::SendApplicationFocus(bool focused) {
  std::vector<Component*> snapshot = ComponentSnapshot();
  for (Component* c : snapshot)
    if (c->awoken && c->owner->activeInHierarchy()) c->OnApplicationFocus(focused);
}

void Scene::SendApplicationQuit() {
  std::vector<Component*> snapshot = ComponentSnapshot();
  for (Component* c : snapshot)
    if (c->awoken && c->owner->activeInHierarchy()) c->OnApplicationQuit();
}

}  // namespace engine
