#pragma once
// Reusable scene objects built from named templates. A template is a builder function registered by
// name ("Prefabs/__EnemyHPBar_Prefab" resolves to code); Spawn reuses an inactive instance of that
// template or builds a new one, Despawn deactivates it and keeps it for the next Spawn.

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Scene;

class ObjectPool {
 public:
  using Builder = std::function<GameObject*(Scene&)>;

  explicit ObjectPool(Scene& ownerScene) : scene(ownerScene) {}

  // Templates are registered once while the scene is built; registering a name again replaces it.
  static void RegisterTemplate(const std::string& name, Builder builder);
  static bool HasTemplate(const std::string& name);
  static void ClearTemplates();

  // Builds a fresh object from the template (not pooled), inactive objects stay as built.
  GameObject* Instantiate(const std::string& templateName, Vector3 position, GameObject* parent = nullptr);
  // An active instance at position, reused when one is free. Null (with a debug-log line) for an
  // unknown template.
  GameObject* Spawn(const std::string& templateName, Vector3 position, GameObject* parent = nullptr);
  // Deactivates a spawned object and keeps it; objects not from the pool are destroyed instead.
  void Despawn(GameObject* object);
  bool IsSpawned(const GameObject* object) const;
  // Forgets an object destroyed by other means, so it is never handed out again.
  void Forget(GameObject* object);

  size_t FreeCount(const std::string& templateName) const;
  size_t SpawnedCount(const std::string& templateName) const;

 private:
  struct Bin {
    std::vector<GameObject*> free;  // the last one freed is handed out first
    // A set: pickups and effects come and go by the hundred, and a despawn must not search a list.
    std::unordered_set<const GameObject*> spawned;
  };
  Scene& scene;
  std::unordered_map<std::string, Bin> bins;
  std::unordered_map<const GameObject*, std::string> templateOf;
};

}  // namespace engine
