#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/scene/BlockCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Tweens live in recycled blocks: a battle starts and ends them by the dozen every second.
template <typename T, typename... Args>
std::shared_ptr<T> Make(Args&&... args) {
  return std::allocate_shared<T>(blocks::Recycled<T>{}, std::forward<Args>(args)...);
}
}  // namespace

TweenPtr TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds) {
  return Add(Make<ValueTween<float>>(std::move(getter), std::move(setter), to, seconds));
}

TweenPtr TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                          float seconds) {
  return Add(Make<ValueTween<Vector3>>(std::move(getter), std::move(setter), to, seconds));
}

TweenPtr TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float seconds) {
  return Add(Make<ValueTween<Color>>(std::move(getter), std::move(setter), to, seconds));
}

TweenPtr TweenManager::FromTo(float from, float to, float seconds, std::function<void(float)> setter) {
  return To([from] { return from; }, std::move(setter), to, seconds);
}

TweenPtr TweenManager::Move(Transform* t, Vector3 to, float seconds) {
  auto tween = To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, seconds);
  tween->SetTarget(t->gameObject());
  return tween;
}

TweenPtr TweenManager::MoveLocal(Transform* t, Vector3 to, float seconds) {
  auto tween = To([t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, to, seconds);
  tween->SetTarget(t->gameObject());
  return tween;
}

TweenPtr TweenManager::Scale(Transform* t, Vector3 to, float seconds) {
  auto tween = To([t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, to, seconds);
  tween->SetTarget(t->gameObject());
  return tween;
}

TweenPtr TweenManager::Rotate(Transform* t, float toDegrees, float seconds) {
  auto tween = To([t] { return t->localRotation; }, [t](float v) { t->localRotation = v; }, toDegrees, seconds);
  tween->SetTarget(t->gameObject());
  return tween;
}

TweenPtr TweenManager::Path(Transform* t, const std::vector<Vector3>& points, float seconds) {
  auto tween = Add(Make<PathTween>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, points,
                                   seconds));
  tween->SetTarget(t->gameObject());
  return tween;
}

TweenPtr TweenManager::DelayedCall(float seconds, std::function<void()> callback) {
  auto tween = FromTo(0, 1, 0, [](float) {});
  tween->SetDelay(seconds)->OnComplete(std::move(callback));
  return tween;
}

std::shared_ptr<Sequence> TweenManager::CreateSequence() { return Add(Make<Sequence>()); }

// A tween's target can only be gone while its destroy is pending: the destroy flush kills the
// tweens of every object it frees. So only the ids marked this frame are looked at, and a callback
// that destroys an object during the step adds it before the next tween is checked.
void TweenManager::RefreshDoomed() {
  const std::vector<GameObject*>& pending = scene.pendingDestroys();
  if (pending.size() == doomedSeen) return;
  for (size_t i = doomedSeen; i < pending.size(); ++i) doomed.push_back(pending[i]->id());
  doomedSeen = pending.size();
  std::sort(doomed.begin(), doomed.end());
}

void TweenManager::KillTargetLater(uint64_t id) {
  if (id != 0) retired.push_back(id);
}

void TweenManager::Step() {
  doomed.clear();
  doomedSeen = 0;
  if (!retired.empty()) {
    std::sort(retired.begin(), retired.end());
    KillTargets(retired);
    retired.clear();
  }
  retiredSorted = 0;
  // Tweens created during the step start next frame; the list is compacted afterwards.
  size_t count = tweens.size();
  // A crowd's tweens lie apart on the heap: each is fetched a few places ahead, and what it reads
  // beyond itself (a sequence's entries) once it has arrived.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < count; ++i) {
    if (i + 2 * kAhead < count) __builtin_prefetch(tweens[i + 2 * kAhead].get());
    if (i + kAhead < count) tweens[i + kAhead]->Prefetch();
    TweenPtr tween = tweens[i];  // keeps it alive through its own callbacks
    // A target despawned by a callback of this step: its tweens stop here, a sequence's too.
    if (!retired.empty() && tween->target) {
      if (retired.size() != retiredSorted) {
        std::sort(retired.begin(), retired.end());
        retiredSorted = retired.size();
      }
      if (std::binary_search(retired.begin(), retired.end(), tween->target)) {
        tween->Kill();
        continue;
      }
    }
    if (tween->ownedBySequence || !tween->IsActive()) continue;
    RefreshDoomed();
    if (tween->target && !doomed.empty() && std::binary_search(doomed.begin(), doomed.end(), tween->target)) {
      tween->Kill();
      continue;
    }
    tween->Advance(tween->usesRealTime() ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  tweens.erase(std::remove_if(tweens.begin(), tweens.end(),
                              [](const TweenPtr& t) { return t->ownedBySequence || !t->IsActive(); }),
               tweens.end());
  // Ids retired during the step stay for the next one: tweens already passed in this one end there.
}

void TweenManager::KillAll() {
  for (auto& t : tweens) t->Kill();
}

void TweenManager::KillTarget(const GameObject* object) {
  if (!object) return;
  for (auto& t : tweens)
    if (t->target == object->id()) t->Kill();
}

void TweenManager::KillTargets(const std::vector<uint64_t>& sortedIds) {
  if (sortedIds.empty()) return;
  // Every tween is read, and a crowd's lie apart: fetched a few places ahead.
  constexpr size_t kAhead = 8;
  const size_t count = tweens.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(tweens[i + kAhead].get());
    Tween& t = *tweens[i];
    if (t.target != 0 && std::binary_search(sortedIds.begin(), sortedIds.end(), t.target)) t.Kill();
  }
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(), [](const TweenPtr& t) {
    return !t->ownedBySequence && t->IsActive();
  }));
}

}  // namespace engine
