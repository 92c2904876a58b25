#pragma once
// Waiting routines: C++20 coroutines that a component starts and the scene resumes once a frame.
//
//   Routine Blink(...) { while (true) { co_await WaitForSeconds(0.5f); ... } }
//   RoutineHandle h = StartRoutine(Blink(...));
//
// A routine runs at once up to its first wait. Waits are in scaled time (WaitForSeconds), real time
// (WaitForSecondsRealtime), until a condition holds, to the next frame, or to the end of the frame.
// A routine may co_await another Routine, which then runs to completion first. Routines end when they
// return, are stopped by handle, or when their component's object is deactivated or destroyed.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from recycled blocks (BlockCache.h).
    static void* operator new(size_t size);
    static void operator delete(void* frame, size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Awaiting a routine runs it as part of the awaiting one.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && noexcept { return Awaiter{handle}; }

  Handle Release() { return std::exchange(handle, {}); }

 private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

// What a suspended routine waits for.
enum class WaitKind { None, ScaledTime, RealTime, Condition, NextFrame, EndOfFrame };

struct RoutineState {
  uint64_t id = 0;
  const void* owner = nullptr;  // the Component that started it
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // innermost routine, the one to resume
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;
  long suspendedFrame = 0;
  std::function<bool()> condition;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  // The scheduler's count of routines that are done or stopped and not yet collected: kept exact,
  // so the scheduler only walks its list when there is something to collect.
  size_t* ended = nullptr;
  // The owner's routines, linked in start order, so that stopping them walks only them.
  RoutineState* prevOfOwner = nullptr;
  RoutineState* nextOfOwner = nullptr;

  void MarkDone() {
    if (!done && !stopRequested && ended) ++*ended;
    done = true;
  }
  void MarkStopped() {
    if (!done && !stopRequested && ended) ++*ended;
    stopRequested = true;
  }
};

template <typename P>
std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<P> parent) noexcept {
  child.promise().state = parent.promise().state;
  child.promise().continuation = parent;
  if (child.promise().state) child.promise().state->leaf = child;
  return child;
}

// Wait awaitables. Each records what the routine waits for in its state.
struct WaitAwaitable {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

inline WaitAwaitable WaitForSeconds(float s) { return {WaitKind::ScaledTime, s, {}}; }
inline WaitAwaitable WaitForSecondsRealtime(float s) { return {WaitKind::RealTime, s, {}}; }
inline WaitAwaitable WaitUntil(std::function<bool()> pred) { return {WaitKind::Condition, 0, std::move(pred)}; }
inline WaitAwaitable WaitWhile(std::function<bool()> pred) {
  return {WaitKind::Condition, 0, [p = std::move(pred)] { return !p(); }};
}
inline WaitAwaitable NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaitable EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
