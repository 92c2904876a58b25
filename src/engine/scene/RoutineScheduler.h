#pragma once
// Owns the running routines of a scene and resumes them in start order at the two points of the frame
// where routines run (after the updates, and at the end of the frame).

#include <memory>
#include <unordered_map>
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

  // Resumes the routines whose wait is over (every kind but end-of-frame).
  void ResumeFrame();
  // Resumes the routines waiting for the end of the frame.
  void ResumeEndOfFrame();

 private:
  struct OwnerList {
    RoutineState* first = nullptr;
    RoutineState* last = nullptr;
  };
  void Resume(RoutineState& state);
  void Collect();
  RoutineState* Find(uint64_t id);
  void Unlink(RoutineState& state);

  std::vector<std::unique_ptr<RoutineState>> states;
  // Each owner's routines. An owner keeps its entry while it lives, even with no routine running, so
  // that a pooled enemy starting a routine each life adds no node to the map.
  std::unordered_map<const void*, OwnerList> routinesOf;
  std::vector<std::unique_ptr<RoutineState>> spare;     // states of ended routines, for reuse
  std::vector<std::unique_ptr<RoutineState>> finished;  // collected this pass, kept for its capacity
  std::vector<size_t> waiting;                          // end-of-frame resumes of this frame
  size_t ended = 0;  // done or stopped, not yet collected
  uint64_t nextId = 1;
  bool resuming = false;  // removal waits until the phase ends, so the phase's iteration stays valid
};

}  // namespace engine
