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
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;

  // Resumes the routines whose wait is over (every kind but end-of-frame).
  void ResumeFrame();
  // Resumes the routines waiting for the end of the frame.
  void ResumeEndOfFrame();

 private:
  void Resume(RoutineState& state);
  void Finish(size_t index);
  void Collect();
  RoutineState* Find(uint64_t id);

  std::vector<std::unique_ptr<RoutineState>> states;
  // Routines per owner, so that stopping the routines of a component that has none (most of them,
  // on every deactivation and destruction) costs no walk over all routines.
  std::unordered_map<const void*, size_t> routinesOf;
  size_t ended = 0;  // done or stopped, not yet collected
  uint64_t nextId = 1;
  bool resuming = false;  // removal waits until the phase ends, so the phase's iteration stays valid
};

}  // namespace engine
