#include "engine/scene/GameObject.h"

#include "engine/scene/BlockCache.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName, uint64_t id)
    : ownerScene(&scene), objectId(id), xform(this), name(std::move(objectName)) {}

// The components go first, while the name and the transform they may still read are in place.
GameObject::~GameObject() { components.clear(); }

void* GameObject::operator new(size_t size) { return blocks::TakePacked(size); }

void GameObject::operator delete(void* block, size_t size) noexcept { blocks::GivePacked(block, size); }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent())
    if (!o->isActive) return false;
  return true;
}

GameObject* GameObject::parent() const {
  Transform* p = xform.parent();
  return p ? p->gameObject() : nullptr;
}

GameObject* GameObject::CreateChild(const std::string& childName) { return ownerScene->CreateObject(childName, this); }

namespace {
GameObject* FindDescendant(const GameObject* root, const std::string& name) {
  for (Transform* child : root->transform()->children()) {
    GameObject* o = child->gameObject();
    if (o->name == name) return o;
    if (GameObject* found = FindDescendant(o, name)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    at = FindDescendant(at, part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(at);
}

void GameObject::SetActive(bool value) {
  if (isActive == value) return;
  bool wasActive = activeInHierarchy();
  isActive = value;
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && ownerScene->hasBegun()) PropagateActivation(nowActive, true);
}

void GameObject::PropagateActivation(bool nowActive, bool isRoot) {
  // Children whose own flag is off stay inactive whatever the parent does.
  if (!isRoot && !isActive) return;
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (nowActive) {
      ownerScene->Sleep(c, false);
      if (!c->awoken) {
        c->awoken = true;
        c->Awake();
      }
      if (c->isEnabled && !c->enabledCalled && activeInHierarchy()) {
        c->enabledCalled = true;
        c->OnEnable();
      }
    } else {
      if (c->enabledCalled) {
        c->enabledCalled = false;
        c->OnDisable();
      }
      ownerScene->routines().StopAllOf(c);
      // Not if a hook has switched the object back on meanwhile.
      if (!activeInHierarchy()) ownerScene->Sleep(c, true);
    }
  }
  if (xform.children().empty()) return;
  // A copy, as hooks may reparent or create children: pushed on the scene's stack, which nested
  // walks grow and shrink back, so switching a crowd on and off allocates nothing.
  std::vector<Transform*>& stack = ownerScene->activationStack;
  const size_t from = stack.size();
  stack.insert(stack.end(), xform.children().begin(), xform.children().end());
  const size_t to = stack.size();
  for (size_t i = from; i < to; ++i) stack[i]->gameObject()->PropagateActivation(nowActive, false);
  stack.resize(from);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner = this;
  components.push_back(std::move(component));
  ownerScene->Register(c);
  if (ownerScene->hasBegun() && activeInHierarchy()) {
    c->awoken = true;
    c->Awake();
    if (c->isEnabled && !c->enabledCalled && activeInHierarchy()) {
      c->enabledCalled = true;
      c->OnEnable();
    }
  }
}

}  // namespace engine
