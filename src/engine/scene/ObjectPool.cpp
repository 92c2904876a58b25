#include "engine/scene/ObjectPool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
std::unordered_map<std::string, ObjectPool::Builder>& Templates() {
  static std::unordered_map<std::string, ObjectPool::Builder> templates;
  return templates;
}
}  // namespace

void ObjectPool::RegisterTemplate(const std::string& name, Builder builder) { Templates()[name] = std::move(builder); }

bool ObjectPool::HasTemplate(const std::string& name) { return Templates().count(name) != 0; }

void ObjectPool::ClearTemplates() { Templates().clear(); }

GameObject* ObjectPool::Instantiate(const std::string& templateName, Vector3 position, GameObject* parent) {
  auto it = Templates().find(templateName);
  if (it == Templates().end()) {
    Log::Error("no template named '{}'", templateName);
    return nullptr;
  }
  GameObject* object = it->second(scene);
  if (!object) return nullptr;
  if (parent) object->transform()->SetParent(parent->transform());
  object->transform()->SetPosition(position);
  return object;
}

GameObject* ObjectPool::Spawn(const std::string& templateName, Vector3 position, GameObject* parent) {
  Bin& bin = bins[templateName];
  GameObject* object = nullptr;
  if (!bin.free.empty()) {
    object = bin.free.back();
    bin.free.pop_back();
    object->transform()->SetParent(parent ? parent->transform() : nullptr);
    object->transform()->SetPosition(position);
  } else {
    object = Instantiate(templateName, position, parent);
    if (!object) return nullptr;
    templateOf[object] = templateName;
  }
  bin.spawned.insert(object);
  // Activation runs the enable hooks, so the object sits at its position before they run.
  object->SetActive(true);
  return object;
}

void ObjectPool::Despawn(GameObject* object) {
  if (!object) return;
  auto it = templateOf.find(object);
  if (it == templateOf.end()) {
    scene.Destroy(object);
    return;
  }
  Bin& bin = bins[it->second];
  if (bin.spawned.erase(object) == 0) return;  // already despawned
  object->SetActive(false);
  bin.free.push_back(object);
}

bool ObjectPool::IsSpawned(const GameObject* object) const {
  auto it = templateOf.find(object);
  if (it == templateOf.end()) return false;
  auto b = bins.find(it->second);
  return b != bins.end() && b->second.spawned.count(object) != 0;
}

void ObjectPool::Forget(GameObject* object) {
  auto it = templateOf.find(object);
  if (it == templateOf.end()) return;
  Bin& bin = bins[it->second];
  bin.free.erase(std::remove(bin.free.begin(), bin.free.end(), object), bin.free.end());
  bin.spawned.erase(object);
  templateOf.erase(it);
}

size_t ObjectPool::FreeCount(const std::string& templateName) const {
  auto b = bins.find(templateName);
  return b == bins.end() ? 0 : b->second.free.size();
}

size_t ObjectPool::SpawnedCount(const std::string& templateName) const {
  auto b = bins.find(templateName);
  return b == bins.end() ? 0 : b->second.spawned.size();
}

}  // namespace engine
