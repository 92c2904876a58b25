#pragma once
// A scene object: a name, a tag, a layer, a transform, children and components. Objects are created
// by the Scene and live until destroyed; Destroy takes effect at the end of the frame, so an object
// may destroy itself from its own Update.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject {
  // What a frame reads for every object comes first, within its first two cache lines (the physics,
  // the updates' active checks, the transforms); the name and the tag come last.
  Scene* ownerScene;
  uint64_t objectId;
  Transform xform;
  bool isActive = true;
  bool destroyPending = false;

 public:
  int layer = 0;

 private:
  size_t rootSlot = Component::npos;  // place in the scene's root list (npos: not listed)
  std::vector<std::unique_ptr<Component>> components;

 public:
  GameObject(Scene& scene, std::string name, uint64_t id);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  // Packed side by side (see BlockCache.h): the physics and the frame's updates read every object.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;

  std::string name;
  std::string tag = "Untagged";

  uint64_t id() const { return objectId; }
  Scene& scene() const { return *ownerScene; }
  Transform* transform() { return &xform; }
  const Transform* transform() const { return &xform; }

  void SetActive(bool value);
  bool activeSelf() const { return isActive; }
  bool activeInHierarchy() const;
  bool isDestroyed() const { return destroyPending; }

  // A new child object (active, at the parent's origin).
  GameObject* CreateChild(const std::string& childName);
  GameObject* parent() const;
  // The first descendant named childName, in depth-first order ("a/b" walks names level by level).
  GameObject* Find(const std::string& path) const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->hasStart = OverridesStart<T>();
    raw->hasUpdate = OverridesUpdate<T>();
    Attach(std::move(component));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : xform.children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : xform.children())
      child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }

  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& allComponents() const { return components; }

 private:
  friend class Scene;
  // A hook T does not override is named by the base's pointer type, void (Component::*)(). A hook
  // that cannot be named from here (private, overloaded) counts as overridden.
  template <typename T>
  static constexpr bool OverridesStart() {
    if constexpr (requires { &T::Start; })
      return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    else
      return true;
  }
  template <typename T>
  static constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
      return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
      return true;
  }
  void Attach(std::unique_ptr<Component> component);
  // Runs the enable/disable hooks of this subtree after its active-in-hierarchy state changed.
  void PropagateActivation(bool nowActive, bool isRoot);
};

}  // namespace engine
