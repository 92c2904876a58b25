#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/scene/GameObject.h"

namespace engine {

Tween* Tween::SetTarget(GameObject* object) {
  target = object ? object->id() : 0;
  return this;
}

float Tween::FullDuration() const { return delay + duration * static_cast<float>(loops > 0 ? loops : 1); }

void Tween::ApplyAt(float localTime) {
  int loop = duration > 0 ? static_cast<int>(localTime / duration) : 0;
  float inLoop = duration > 0 ? localTime - static_cast<float>(loop) * duration : duration;
  float p = duration > 0 ? inLoop / duration : 1.0f;
  if (loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
  Apply(Evaluate(ease, p));
  if (onUpdate) onUpdate();
}

bool Tween::Advance(float dt) {
  if (killed || finished) return false;
  elapsed += dt;
  if (elapsed < delay) return true;
  if (!started) {
    started = true;
    Begin();
  }
  float t = static_cast<float>(elapsed - delay);
  bool forever = loops < 0;
  float total = duration * static_cast<float>(loops > 0 ? loops : 1);
  if (forever || t < total) {
    ApplyAt(forever && duration > 0 ? std::fmod(t, duration * (loopType == LoopType::Yoyo ? 2.0f : 1.0f)) : t);
    return true;
  }
  // The last loop ends exactly on its end value (its start value after an even number of yoyo loops).
  bool backAtStart = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
  Apply(Evaluate(ease, backAtStart ? 0.0f : 1.0f));
  if (onUpdate) onUpdate();
  finished = true;
  if (onComplete) {
    auto callback = std::move(onComplete);
    onComplete = nullptr;
    callback();
  }
  return false;
}

void Tween::Kill(bool complete) {
  if (killed || finished) return;
  if (!complete) {
    killed = true;
    return;
  }
  if (!started) {
    started = true;
    Begin();
  }
  Apply(1.0f);
  finished = true;
  if (onComplete) {
    auto callback = std::move(onComplete);
    onComplete = nullptr;
    callback();
  }
}

namespace {
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}
}  // namespace

namespace {
// Lists given back by finished paths. A taker gets the smallest one that holds what it needs (or the
// largest there is), so a short path does not take a lap's long list and the long one regrow.
thread_local bool sparesGone = false;
template <typename T>
class SpareLists {
 public:
  std::vector<T> Take(size_t wanted) {
    if (sparesGone || kept.empty()) return {};
    size_t best = 0;
    for (size_t i = 1; i < kept.size(); ++i) {
      const size_t c = kept[i].capacity(), b = kept[best].capacity();
      if (b >= wanted ? (c >= wanted && c < b) : c > b) best = i;
    }
    std::vector<T> list = std::move(kept[best]);
    kept[best] = std::move(kept.back());
    kept.pop_back();
    return list;
  }
  ~SpareLists() { sparesGone = true; }
  void Give(std::vector<T>&& list) {
    // A path freed while the thread ends, after the lists: its list simply goes.
    if (sparesGone || list.capacity() == 0 || kept.size() >= kMostKept) return;
    list.clear();
    if (kept.capacity() == 0) kept.reserve(kMostKept);
    kept.push_back(std::move(list));
  }

 private:
  static constexpr size_t kMostKept = 32;
  std::vector<std::vector<T>> kept;
};
thread_local SpareLists<Vector3> sparePoints;
thread_local SpareLists<float> spareLengths;
}  // namespace

PathTween::PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     const std::vector<Vector3>& points, float seconds)
    : Tween(seconds), get(std::move(getter)), set(std::move(setter)) {
  // The start point comes first in Begin: room for it now.
  waypoints = sparePoints.Take(points.size() + 1);
  waypoints.reserve(points.size() + 1);
  waypoints.push_back({});
  waypoints.insert(waypoints.end(), points.begin(), points.end());
}

PathTween::~PathTween() {
  sparePoints.Give(std::move(waypoints));
  sparePoints.Give(std::move(samples));
  spareLengths.Give(std::move(lengths));
}

void PathTween::Begin() {
  // waypoints[0] is the start, read now; the others are the points asked for.
  std::vector<Vector3>& pts = waypoints;
  pts.front() = get ? get() : (pts.size() > 1 ? pts[1] : Vector3{});
  samples.clear();
  lengths.clear();
  if (pts.size() < 2) {
    samples.push_back(pts.front());
    lengths.push_back(0);
    return;
  }
  size_t n = pts.size();
  const size_t sampleCount = (n - 1) * kResolution + 1;
  // Lists too short for this curve go back for shorter paths, and the best fit is taken instead.
  if (samples.capacity() < sampleCount) {
    std::vector<Vector3> shortList = std::exchange(samples, sparePoints.Take(sampleCount));
    sparePoints.Give(std::move(shortList));
  }
  if (lengths.capacity() < sampleCount) {
    std::vector<float> shortList = std::exchange(lengths, spareLengths.Take(sampleCount));
    spareLengths.Give(std::move(shortList));
  }
  samples.reserve(sampleCount);
  lengths.reserve(sampleCount);
  for (size_t i = 0; i + 1 < n; ++i) {
    // End tangents mirror the neighbouring point, so the curve starts and ends on its points.
    Vector3 p0 = i > 0 ? pts[i - 1] : pts[0] * 2.0f - pts[1];
    Vector3 p3 = i + 2 < n ? pts[i + 2] : pts[n - 1] * 2.0f - pts[n - 2];
    for (int k = 0; k < kResolution; ++k)
      samples.push_back(CatmullRom(p0, pts[i], pts[i + 1], p3, static_cast<float>(k) / kResolution));
  }
  samples.push_back(pts.back());
  lengths.push_back(0);
  for (size_t i = 1; i < samples.size(); ++i) lengths.push_back(lengths.back() + Vector3::Distance(samples[i - 1], samples[i]));
}

Vector3 PathTween::PointAt(float p) const {
  if (samples.empty()) return {};
  if (samples.size() == 1 || lengths.back() <= 0) return samples.back();
  float want = std::clamp(p, 0.0f, 1.0f) * lengths.back();
  auto it = std::lower_bound(lengths.begin(), lengths.end(), want);
  size_t i = static_cast<size_t>(it - lengths.begin());
  if (i == 0) return samples.front();
  if (i >= samples.size()) return samples.back();
  float span = lengths[i] - lengths[i - 1];
  float f = span > 0 ? (want - lengths[i - 1]) / span : 0;
  return Vector3::Lerp(samples[i - 1], samples[i], f);
}

void Sequence::Place(float at, const TweenPtr& tween) {
  tween->ownedBySequence = true;
  entries.push_back({at, tween, nullptr});
  idleUntil = -1;
  duration = std::max(duration, at + tween->FullDuration());
}

Sequence* Sequence::Append(const TweenPtr& tween) {
  lastStart = duration;
  Place(duration, tween);
  return this;
}

Sequence* Sequence::Join(const TweenPtr& tween) {
  Place(lastStart, tween);
  return this;
}

Sequence* Sequence::Insert(float atTime, const TweenPtr& tween) {
  Place(atTime, tween);
  return this;
}

Sequence* Sequence::AppendInterval(float seconds) {
  duration += std::max(0.0f, seconds);
  return this;
}

Sequence* Sequence::AppendCallback(std::function<void()> callback) {
  entries.push_back({duration, nullptr, std::move(callback)});
  idleUntil = -1;
  return this;
}

void Sequence::Prefetch() const {
  if (firstOpen < entries.size() && idleUntil <= position) __builtin_prefetch(&entries[firstOpen]);
}

void Sequence::Apply(float p) {
  float t = p * duration;
  if (t < position) return;  // a sequence only plays forwards
  position = t;
  // The same test as each entry's below, on the earliest of them.
  if (idleUntil > t + 1e-6f) return;
  bool running = false;
  float nextStart = std::numeric_limits<float>::infinity();
  // By index, as a callback may add entries (they wait for the next step).
  const size_t count = entries.size();
  for (size_t i = firstOpen; i < count; ++i) {
    Entry& e = entries[i];
    if (e.done) continue;
    if (e.at > t + 1e-6f) {
      nextStart = std::min(nextStart, e.at);
      continue;
    }
    if (e.callback) {
      e.done = true;
      e.callback();
      continue;
    }
    float local = t - e.at;
    float step = local - static_cast<float>(e.tween->elapsed);
    if (!e.tween->Advance(step > 0 ? step : 0.0f))
      e.done = true;
    else
      running = true;
  }
  while (firstOpen < entries.size() && entries[firstOpen].done) ++firstOpen;
  idleUntil = running ? -1 : nextStart;
}

}  // namespace engine
