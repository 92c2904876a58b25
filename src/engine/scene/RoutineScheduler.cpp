#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/scene/BlockCache.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->MarkDone();
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
  if (state) state->MarkDone();
}

// Frames come from the recycled blocks: a death or a strike that starts a routine costs no trip to
// the heap.
void* Routine::promise_type::operator new(size_t size) { return blocks::Take(size); }

void Routine::promise_type::operator delete(void* frame, size_t size) noexcept { blocks::Give(frame, size); }

void WaitAwaitable::await_suspend(Routine::Handle h) noexcept {
  RoutineState* s = h.promise().state;
  if (!s) return;
  s->leaf = h;
  s->wait = kind;
  s->suspendedFrame = Time::frameCount;
  s->condition = std::move(condition);
  if (kind == WaitKind::ScaledTime) s->resumeAt = Time::time + seconds;
  if (kind == WaitKind::RealTime) s->resumeAt = Time::realtimeSinceStartup + seconds;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

namespace {
constexpr size_t kFirstSlots = 64;
}  // namespace

// Fibonacci hashing of the address: the low bits of component addresses are alike (alignment, one
// size of block), the top bits of the product are not.
size_t RoutineScheduler::OwnerIndex::Home(const void* owner) const {
  const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(owner)) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 32) & (slots.size() - 1);
}

size_t RoutineScheduler::OwnerIndex::SlotOf(const void* owner) const {
  if (slots.empty()) return 0;
  const size_t mask = slots.size() - 1;
  for (size_t i = Home(owner);; i = (i + 1) & mask) {
    const Slot& slot = slots[i];
    if (!slot.used) return slots.size();
    if (slot.owner == owner) return i;
  }
}

RoutineScheduler::OwnerList* RoutineScheduler::OwnerIndex::Find(const void* owner) {
  const size_t i = SlotOf(owner);
  return i < slots.size() ? &slots[i].list : nullptr;
}

const RoutineScheduler::OwnerList* RoutineScheduler::OwnerIndex::Find(const void* owner) const {
  const size_t i = SlotOf(owner);
  return i < slots.size() ? &slots[i].list : nullptr;
}

RoutineScheduler::OwnerList& RoutineScheduler::OwnerIndex::Get(const void* owner) {
  if (OwnerList* list = Find(owner)) return *list;
  if ((size + 1) * 2 > slots.size()) Grow();
  const size_t mask = slots.size() - 1;
  size_t i = Home(owner);
  while (slots[i].used) i = (i + 1) & mask;
  slots[i] = Slot{owner, {}, true};
  ++size;
  return slots[i].list;
}

// Backward-shift deletion: the entries after the hole that would no longer be reached from their
// home move into it, so a lookup still stops at the first free slot and no tombstones build up.
void RoutineScheduler::OwnerIndex::Erase(const void* owner) {
  size_t hole = SlotOf(owner);
  if (hole >= slots.size()) return;
  const size_t mask = slots.size() - 1;
  for (size_t i = (hole + 1) & mask; slots[i].used; i = (i + 1) & mask) {
    const size_t home = Home(slots[i].owner);
    // Stays when its home lies cyclically in (hole, i].
    const bool reachable = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
    if (reachable) continue;
    slots[hole] = slots[i];
    hole = i;
  }
  slots[hole] = Slot{};
  --size;
}

void RoutineScheduler::OwnerIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots);
  slots.resize(old.empty() ? kFirstSlots : old.size() * 2);
  const size_t mask = slots.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.used) continue;
    size_t i = Home(slot.owner);
    while (slots[i].used) i = (i + 1) & mask;
    slots[i] = slot;
  }
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::unique_ptr<RoutineState> state;
  if (spare.empty()) {
    state = std::make_unique<RoutineState>();
  } else {
    state = std::move(spare.back());
    spare.pop_back();
    *state = RoutineState{};
  }
  state->id = nextId++;
  state->owner = owner;
  state->top = h;
  state->leaf = h;
  state->ended = &ended;
  h.promise().state = state.get();
  RoutineState& s = *state;
  states.push_back(std::move(state));
  OwnerList& list = routinesOf.Get(owner);
  s.prevOfOwner = list.last;
  if (list.last)
    list.last->nextOfOwner = &s;
  else
    list.first = &s;
  list.last = &s;
  RoutineHandle handle{s.id};
  Resume(s);
  Collect();
  return handle;
}

// States stay in start order, so ids ascend and a binary search finds one.
RoutineState* RoutineScheduler::Find(uint64_t id) {
  auto it = std::lower_bound(states.begin(), states.end(), id, [](auto& s, uint64_t v) { return s->id < v; });
  return it != states.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  s.condition = nullptr;
  s.running = true;
  s.leaf.resume();
  s.running = false;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (RoutineState* s = Find(handle.id)) s->MarkStopped();
  Collect();
}

void RoutineScheduler::StopAllOf(const void* owner) {
  // Only the owner's own routines are walked; what others left ended is collected with them.
  const OwnerList* list = routinesOf.Find(owner);
  if (!list || !list->first) return;
  for (RoutineState* s = list->first; s; s = s->nextOfOwner) s->MarkStopped();
  Collect();
}

void RoutineScheduler::ForgetOwner(const void* owner) {
  StopAllOf(owner);
  // A routine still running keeps its link until it is collected.
  if (const OwnerList* list = routinesOf.Find(owner); list && !list->first) routinesOf.Erase(owner);
}

void RoutineScheduler::StopAll() {
  for (auto& s : states) s->MarkStopped();
  Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto it = std::lower_bound(states.begin(), states.end(), handle.id, [](auto& s, uint64_t v) { return s->id < v; });
  return it != states.end() && (*it)->id == handle.id && !(*it)->done && !(*it)->stopRequested;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(states.begin(), states.end(), [](auto& s) { return !s->done && !s->stopRequested; }));
}

size_t RoutineScheduler::CountOf(const void* owner) const {
  size_t n = 0;
  if (const OwnerList* list = routinesOf.Find(owner))
    for (const RoutineState* s = list->first; s; s = s->nextOfOwner)
      if (!s->done && !s->stopRequested) ++n;
  return n;
}

void RoutineScheduler::Unlink(RoutineState& s) {
  if (OwnerList* list = routinesOf.Find(s.owner)) {
    if (list->first == &s) list->first = s.nextOfOwner;
    if (list->last == &s) list->last = s.prevOfOwner;
  }
  if (s.prevOfOwner) s.prevOfOwner->nextOfOwner = s.nextOfOwner;
  if (s.nextOfOwner) s.nextOfOwner->prevOfOwner = s.prevOfOwner;
  s.prevOfOwner = s.nextOfOwner = nullptr;
}

// A routine frame can only be destroyed while it is suspended, so a routine that stops itself (or
// deactivates its own object) is destroyed once it has suspended again.
// The list is closed up in one pass before any frame is destroyed, so a frame whose destruction
// reaches back into the scheduler finds it consistent.
void RoutineScheduler::Collect() {
  if (resuming || ended == 0) return;
  // The member's buffer, taken for this pass: a collect reached from a frame's destruction gets
  // a fresh one.
  std::vector<std::unique_ptr<RoutineState>> done;
  done.swap(finished);
  done.clear();
  size_t kept = 0;
  size_t stillEnded = 0;
  for (size_t i = 0; i < states.size(); ++i) {
    std::unique_ptr<RoutineState>& s = states[i];
    const bool isEnded = s->done || s->stopRequested;
    if (isEnded && !s->running) {
      done.push_back(std::move(s));
      continue;
    }
    if (isEnded) ++stillEnded;
    if (kept != i) states[kept] = std::move(s);
    ++kept;
  }
  states.resize(kept);
  ended = stillEnded;
  for (std::unique_ptr<RoutineState>& s : done) Unlink(*s);
  for (std::unique_ptr<RoutineState>& s : done) {
    s->ended = nullptr;
    if (s->top) s->top.destroy();
    s->top = {};
    s->leaf = {};
    s->condition = nullptr;
    spare.push_back(std::move(s));
  }
  done.clear();
  if (finished.capacity() < done.capacity()) finished.swap(done);
}

// Nothing leaves the list while a phase runs (Collect waits for its end) and new routines are
// appended, so the routines that existed when the phase began are the first ones, by index.
void RoutineScheduler::ResumeFrame() {
  const size_t count = states.size();
  resuming = true;
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *states[i];
    if (s.done || s.stopRequested || s.running) continue;
    bool ready = false;
    switch (s.wait) {
      case WaitKind::None: ready = true; break;
      case WaitKind::ScaledTime: ready = s.suspendedFrame < Time::frameCount && Time::time + 1e-9 >= s.resumeAt; break;
      case WaitKind::RealTime:
        ready = s.suspendedFrame < Time::frameCount && Time::realtimeSinceStartup + 1e-9 >= s.resumeAt;
        break;
      case WaitKind::Condition: ready = s.suspendedFrame < Time::frameCount && (!s.condition || s.condition()); break;
      case WaitKind::NextFrame: ready = s.suspendedFrame < Time::frameCount; break;
      case WaitKind::EndOfFrame: ready = false; break;
    }
    if (ready) Resume(s);
  }
  resuming = false;
  Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Only those already waiting for the end of the frame when the phase began.
  waiting.clear();
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i]->wait == WaitKind::EndOfFrame) waiting.push_back(i);
  resuming = true;
  for (size_t i : waiting) {
    RoutineState& s = *states[i];
    if (!s.done && !s.stopRequested && !s.running && s.wait == WaitKind::EndOfFrame) Resume(s);
  }
  resuming = false;
  Collect();
}

}  // namespace engine
