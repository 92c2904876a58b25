#pragma once
// Reusable scene objects built from named templates. A template is a builder function registered by
// name ("Prefabs/__EnemyHPBar_Prefab" resolves to code); Spawn reuses an inactive instance of that
// template or builds a new one, Despawn deactivates it and keeps it for the next Spawn. A despawned
// object's life is over: its tweens are killed and it takes a new id (Scene::EndLife), so a reused
// object is not mistaken for the one it was.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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
  static bool HasTemplate(std::string_view name);
  static void ClearTemplates();

  // Builds a fresh object from the template (not pooled), inactive objects stay as built.
  GameObject* Instantiate(std::string_view templateName, Vector3 position, GameObject* parent = nullptr);
  // An active instance at position, reused when one is free. Null (with a debug-log line) for an
  // unknown template.
  GameObject* Spawn(std::string_view templateName, Vector3 position, GameObject* parent = nullptr);
  // Builds inactive instances of the template until it has count of them, free and spawned
  // together, so the spawns up to that peak build nothing. A reserved instance is as the template
  // built it: its Awake and OnEnable run at its first spawn, as a grown one's would. Returns how many
  // it built (0 for an unknown template, logged).
  size_t Reserve(std::string_view templateName, size_t count);
  // Deactivates a spawned object and keeps it; objects not from the pool are destroyed instead.
  void Despawn(GameObject* object);
  bool IsSpawned(const GameObject* object) const;
  // Forgets an object destroyed by other means, so it is never handed out again.
  void Forget(GameObject* object);

  // A pool whose objects come and go and that must still grow is one whose crowd wanders (shots in
  // flight, numbers on screen, a kind of enemy): it grows by an eighth at once, at most kMostAhead,
  // so its next peaks find objects waiting instead of building one every few frames. Small pools
  // and lists filled once grow one at a time.
  static constexpr size_t kAheadFrom = 16;
  static constexpr size_t kMostAhead = 64;

  size_t FreeCount(std::string_view templateName) const;
  size_t SpawnedCount(std::string_view templateName) const;

  // Names looked up without building a string: a spawn by a literal name allocates nothing.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

 private:
  struct Bin {
    std::vector<GameObject*> free;  // the last one freed is handed out first
    size_t spawned = 0;
    bool handedBack = false;  // has had a despawn: its crowd comes and goes
  };
  // What the pool knows of each object it built: pickups and effects come and go by the hundred,
  // so a spawn or a despawn is one lookup here and allocates nothing once the object exists.
  struct Record {
    Bin* bin;
    bool spawned;
  };
  Bin& BinOf(std::string_view templateName);

  Scene& scene;
  std::unordered_map<std::string, Bin, NameHash, std::equal_to<>> bins;  // nodes never move: Records point at them
  std::unordered_map<const GameObject*, Record> records;
};

}  // namespace engine
