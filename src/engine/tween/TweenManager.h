#pragma once
// Creates and steps the scene's tweens once a frame, in creation order. A killed tween is removed
// after the step, so callbacks may kill any tween (their own included) or start new ones.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Scene;
class Transform;

class TweenManager {
 public:
  explicit TweenManager(Scene& ownerScene) : scene(ownerScene) {}

  TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);
  TweenPtr To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float seconds);
  TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float seconds);
  // Counts a float from a start value (the start is fixed, not read).
  TweenPtr FromTo(float from, float to, float seconds, std::function<void(float)> setter);

  // Transform helpers; each targets the transform's object.
  TweenPtr Move(Transform* transform, Vector3 to, float seconds);
  TweenPtr MoveLocal(Transform* transform, Vector3 to, float seconds);
  TweenPtr Scale(Transform* transform, Vector3 to, float seconds);
  TweenPtr Rotate(Transform* transform, float toDegrees, float seconds);
  TweenPtr Path(Transform* transform, const std::vector<Vector3>& points, float seconds);
  // Waits, then calls back (a tween with no value).
  TweenPtr DelayedCall(float seconds, std::function<void()> callback);

  std::shared_ptr<Sequence> CreateSequence();

  void Step();
  void KillAll();
  void KillTarget(const GameObject* object);
  // Kills the tweens of all these targets in one pass; the ids must be sorted ascending.
  void KillTargets(const std::vector<uint64_t>& sortedIds);
  // Kills the tweens of this target before any of them moves again (at the next step, or at once
  // when called during a step): a crowd despawning many objects in a frame costs one pass, not a
  // pass each.
  void KillTargetLater(uint64_t id);
  size_t ActiveCount() const;

 private:
  template <typename T>
  std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
    tweens.push_back(tween);
    return tween;
  }
  void RefreshDoomed();
  Scene& scene;
  std::vector<TweenPtr> tweens;
  std::vector<uint64_t> doomed;  // ids of the objects pending destruction, sorted (during Step)
  std::vector<uint64_t> retired;  // ids given to KillTargetLater; sorted up to retiredSorted
  size_t retiredSorted = 0;
  size_t doomedSeen = 0;         // how many of the scene's pending destroys are in doomed
};

}  // namespace engine
