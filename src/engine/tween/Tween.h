#pragma once
// One animation of a value over time. Tweens are created by the scene's TweenManager and configured
// by chaining: tweens.To(...)->SetEase(Ease::OutBounce)->SetDelay(0.5f)->OnComplete(fn).
// The start value is read when the tween starts (after its delay), so chained tweens pick up where
// the previous one left the value. Tweens run in scaled time unless SetUpdate(true) makes them real time.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/BlockCache.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  Tween* SetEase(Ease e) { ease = e; return this; }
  Tween* SetDelay(float seconds) { delay = seconds; return this; }
  Tween* SetUpdate(bool realTime) { unscaled = realTime; return this; }
  // Loops: -1 repeats forever. Each loop lasts the duration.
  Tween* SetLoops(int count, LoopType type = LoopType::Restart) { loops = count; loopType = type; return this; }
  // Killed together with the target object when it is destroyed.
  Tween* SetTarget(GameObject* object);
  Tween* OnComplete(std::function<void()> callback) { onComplete = std::move(callback); return this; }
  Tween* OnUpdate(std::function<void()> callback) { onUpdate = std::move(callback); return this; }

  // Stops the tween; with complete the value jumps to its end and OnComplete runs.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool IsActive() const { return !killed && !finished; }
  bool IsPlaying() const { return IsActive() && started; }
  float Duration() const { return duration; }
  // Total length including delay and loops (-1 loops: the length of one loop).
  float FullDuration() const;
  uint64_t targetId() const { return target; }

  // Advances by dt seconds of this tween's clock; true while still running.
  bool Advance(float dt);
  bool usesRealTime() const { return unscaled; }

 protected:
  explicit Tween(float seconds) : duration(seconds > 0 ? seconds : 0) {}
  // Reads the start value (first time the tween starts playing).
  virtual void Begin() {}
  // Sets the value at eased progress p (0 start, 1 end).
  virtual void Apply(float p) = 0;
  // Asks for the memory the next Advance will read beyond the tween itself, a few tweens ahead of it.
  virtual void Prefetch() const {}

  float duration;

 private:
  friend class TweenManager;
  friend class Sequence;
  void ApplyAt(float localTime);

  Ease ease = Ease::OutQuad;
  float delay = 0;
  bool unscaled = false;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  uint64_t target = 0;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  double elapsed = 0;  // double, so a long run of 1/60 steps lands on its end time
  bool started = false;
  bool finished = false;
  bool killed = false;
  bool ownedBySequence = false;
};

using TweenPtr = std::shared_ptr<Tween>;

// A tween driven by a setter between two values of T, interpolated with Lerp.
template <typename T>
class ValueTween : public Tween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T to, float seconds)
      : Tween(seconds), get(std::move(getter)), set(std::move(setter)), end(to) {}

 protected:
  void Begin() override { start = get ? get() : end; }
  void Apply(float p) override { set(Interpolate(start, end, p)); }

 private:
  static T Interpolate(const T& a, const T& b, float p) {
    if constexpr (std::is_arithmetic_v<T>) return static_cast<T>(a + (b - a) * p);
    else return T::Lerp(a, b, p);
  }
  std::function<T()> get;
  std::function<void(T)> set;
  T start{};
  T end;
};

// Moves along a Catmull-Rom curve through the points, at constant speed along the curve
// (the curve's length is measured with 10 samples per segment).
class PathTween : public Tween {
 public:
  PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const std::vector<Vector3>& points,
            float seconds);
  ~PathTween() override;
  PathTween(const PathTween&) = delete;
  PathTween& operator=(const PathTween&) = delete;

  // The point at fraction p of the curve's length (for tests and previews).
  Vector3 PointAt(float p) const;

 protected:
  void Begin() override;
  void Apply(float p) override { set(PointAt(p)); }

 private:
  static constexpr int kResolution = 10;
  std::function<Vector3()> get;
  std::function<void(Vector3)> set;
  // The points, then the curve (kResolution samples per segment) and the cumulative length at each
  // sample. The lists outlive the tween: a finished path gives them to the next one (a fireball's
  // lap is a new path of 360 points every few seconds), so a steady battle builds no new list.
  std::vector<Vector3> waypoints;
  std::vector<Vector3> samples;
  std::vector<float> lengths;
};

// A timeline of tweens: Append puts one after everything so far, Join starts one with the last
// appended, intervals and callbacks take their place in the line.
class Sequence : public Tween {
 public:
  Sequence() : Tween(0) { SetEase(Ease::Linear); }

  Sequence* Append(const TweenPtr& tween);
  Sequence* Join(const TweenPtr& tween);
  Sequence* Insert(float atTime, const TweenPtr& tween);
  Sequence* AppendInterval(float seconds);
  Sequence* AppendCallback(std::function<void()> callback);

 protected:
  void Apply(float p) override;
  void Prefetch() const override;

 private:
  struct Entry {
    float at;
    TweenPtr tween;
    std::function<void()> callback;
    bool done = false;
  };
  void Place(float at, const TweenPtr& tween);
  std::vector<Entry, blocks::Recycled<Entry>> entries;
  float lastStart = 0;
  float position = 0;  // time reached on the timeline
  // While nothing runs (a hold between steps) a frame need not read the entries, which lie apart
  // from the sequence: nothing is due before idleUntil, and the entries before firstOpen are done.
  float idleUntil = -1;
  size_t firstOpen = 0;
};

}  // namespace engine
