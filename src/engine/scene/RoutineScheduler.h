#pragma once
// Owns the running routines of a scene and resumes them in start order at the two points of the frame
// where routines run (after the updates, and at the end of the frame).

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineHandle Start(Routine routine, const void* owner);
  void Stop(RoutineHandle handle);
  void StopAllOf(const void* owner);
  void StopAll();
  // The owner is going away for good: its entry in the index is dropped (its routines are stopped
  // first).
  void ForgetOwner(const void* owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;
  // The routines of owner that are neither done nor stopped.
  size_t CountOf(const void* owner) const;
  // Owners in the index, and the room it has for them (it grows only when the owners reach a new peak).
  size_t OwnerCount() const { return routinesOf.Size(); }
  size_t OwnerRoom() const { return routinesOf.Room(); }

  // Resumes the routines whose wait is over (every kind but end-of-frame).
  void ResumeFrame();
  // Resumes the routines waiting for the end of the frame.
  void ResumeEndOfFrame();

 private:
  struct OwnerList {
    RoutineState* first = nullptr;
    RoutineState* last = nullptr;
  };
  // Each owner's routines by owner: an open-addressed table (linear probing) that doubles when half
  // full and never shrinks. A component seen for the first time, or one built at a new peak of a
  // pool, takes a free slot instead of a heap node, and a destroyed one gives its slot back.
  class OwnerIndex {
   public:
    OwnerList* Find(const void* owner);
    const OwnerList* Find(const void* owner) const;
    // The owner's list, added empty when the owner is new.
    OwnerList& Get(const void* owner);
    void Erase(const void* owner);
    size_t Size() const { return size; }
    size_t Room() const { return slots.size() / 2; }

   private:
    struct Slot {
      const void* owner = nullptr;
      OwnerList list;
      bool used = false;
    };
    size_t Home(const void* owner) const;
    size_t SlotOf(const void* owner) const;  // its slot, or slots.size() when absent
    void Grow();

    std::vector<Slot> slots;  // a power of two in size, or empty
    size_t size = 0;
  };

  void Resume(RoutineState& state);
  void Collect();
  RoutineState* Find(uint64_t id);
  void Unlink(RoutineState& state);

  std::vector<std::unique_ptr<RoutineState>> states;
  // An owner keeps its entry while it lives, even with no routine running, so that a pooled enemy
  // starting a routine each life finds it at once.
  OwnerIndex routinesOf;
  std::vector<std::unique_ptr<RoutineState>> spare;     // states of ended routines, for reuse
  std::vector<std::unique_ptr<RoutineState>> finished;  // collected this pass, kept for its capacity
  std::vector<size_t> waiting;                          // end-of-frame resumes of this frame
  size_t ended = 0;  // done or stopped, not yet collected
  uint64_t nextId = 1;
  bool resuming = false;  // removal waits until the phase ends, so the phase's iteration stays valid
};

}  // namespace engine
