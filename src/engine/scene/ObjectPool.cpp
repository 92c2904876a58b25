/*
 * Hands out scene objects made by named builders and keeps despawned ones for reuse. The builders
 * are shared by all pools, while each pool has its own bins of free objects and a record per
 * pooled object that points at its bin. Spawn takes from the bin or builds through Instantiate,
 * and Despawn puts the object back. A pooled object destroyed elsewhere must go through Forget, or
 * its entries would dangle.
 */
#include "engine/scene/ObjectPool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
using TemplateMap = std::unordered_map<std::string, ObjectPool::Builder, ObjectPool::NameHash, std::equal_to<>>;
TemplateMap& Templates() {
  static TemplateMap templates;
  return templates;
}
}  // namespace

void ObjectPool::RegisterTemplate(const std::string& name, Builder builder) { Templates()[name] = std::move(builder); }

bool ObjectPool::HasTemplate(std::string_view name) { return Templates().find(name) != Templates().end(); }

void ObjectPool::ClearTemplates() { Templates().clear(); }

ObjectPool::Bin& ObjectPool::BinOf(std::string_view templateName) {
  auto it = bins.find(templateName);
  // A name with no template gets an empty bin too. Later insertions leave the returned reference
  // valid, so Spawn and Reserve can hold it while builders run.
  if (it == bins.end()) it = bins.emplace(std::string(templateName), Bin{}).first;
  return it->second;
}

GameObject* ObjectPool::Instantiate(std::string_view templateName, Vector3 position, GameObject* parent) {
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

GameObject* ObjectPool::Spawn(std::string_view templateName, Vector3 position, GameObject* parent) {
  Bin& bin = BinOf(templateName);
  GameObject* object = nullptr;
  if (!bin.free.empty()) {
    object = bin.free.back();
    bin.free.pop_back();
    object->transform()->SetParent(parent ? parent->transform() : nullptr);
    object->transform()->SetPosition(position);
    records[object].spawned = true;
  } else {
    object = Instantiate(templateName, position, parent);
    if (!object) return nullptr;
    records[object] = {&bin, true};
  }
  ++bin.spawned;
  // The new object is already counted: 16 spawned reserves 18 in all, and 800 reserves 864, as its
  // eighth of 100 is cut to 64.
  if (bin.free.empty() && bin.handedBack && bin.spawned >= kAheadFrom)
    Reserve(templateName, bin.spawned + std::min(bin.spawned / 8, kMostAhead));
  // Activation runs the enable hooks, so the object sits at its position before they run.
  object->SetActive(true);
  return object;
}

size_t ObjectPool::Reserve(std::string_view templateName, size_t count) {
  Bin& bin = BinOf(templateName);
  // Also keeps the unsigned subtraction below from wrapping.
  if (bin.free.size() + bin.spawned >= count) return 0;
  std::vector<GameObject*> fresh;
  fresh.reserve(count - bin.free.size() - bin.spawned);
  while (bin.free.size() + bin.spawned + fresh.size() < count) {
    GameObject* object = Instantiate(templateName, {}, nullptr);
    if (!object) break;
    // A template builds its object inactive; one that did not is switched off before it is kept.
    if (object->activeSelf()) object->SetActive(false);
    records[object] = {&bin, false};
    fresh.push_back(object);
  }
  // Handed out after those freed already, the first built first.
  bin.free.reserve(bin.free.size() + fresh.size());
  // With A free and B, C fresh the list becomes C, B, A; Spawn takes from the back, so A, B, C.
  bin.free.insert(bin.free.begin(), fresh.rbegin(), fresh.rend());
  return fresh.size();
}

void ObjectPool::Despawn(GameObject* object) {
  if (!object) return;
  auto it = records.find(object);
  if (it == records.end()) {
    scene.Destroy(object);
    return;
  }
  Record& record = it->second;
  // A second entry in the free list would give one object to two spawns.
  if (!record.spawned) return;  // already despawned
  record.spawned = false;
  --record.bin->spawned;
  record.bin->handedBack = true;
  // The record is already marked, so an OnDisable that despawns the object again returns early. It
  // joins the free list only after the hooks, so a Spawn made inside one can't pick it.
  object->SetActive(false);
  scene.EndLife(object);
  record.bin->free.push_back(object);
}

bool ObjectPool::IsSpawned(const GameObject* object) const {
  auto it = records.find(object);
  return it != records.end() && it->second.spawned;
}

void ObjectPool::Forget(GameObject* object) {
  auto it = records.find(object);
  if (it == records.end()) return;
  Bin& bin = *it->second.bin;
  if (it->second.spawned)
    --bin.spawned;
  else
    bin.free.erase(std::remove(bin.free.begin(), bin.free.end(), object), bin.free.end());
  // Erased last, as the bin is reached through it. Freed blocks are reused, so a record left
  // behind could match a new object at the same address.
  records.erase(it);
}

size_t ObjectPool::FreeCount(std::string_view templateName) const {
  auto b = bins.find(templateName);
  return b == bins.end() ? 0 : b->second.free.size();
}

size_t ObjectPool::SpawnedCount(std::string_view templateName) const {
  auto b = bins.find(templateName);
  return b == bins.end() ? 0 : b->second.spawned;
}

}  // namespace engine
