/*
 * Simulates a start-up by posting a task to the main-thread queue; the task checks the environment
 * name, updates the one shared state and then reports to the caller. A failure set with SetFailure
 * is read when the task runs, not when it is posted. Each task carries the generation it was
 * posted under, and Reset raises that number to make waiting tasks stale.
 */
#include "engine/services/OnlineServices.h"

#include <cstdint>
#include <utility>

#include "engine/Log.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

struct OnlineState {
  OnlineServices::State state = OnlineServices::State::Uninitialized;
  std::string environment;
  std::string failure;
  uint64_t generation = 0;
};

OnlineState& Current() {
  static OnlineState state;
  return state;
}

}  // namespace

void OnlineServices::InitializeAsync(InitializationOptions options, Completion done) {
  OnlineState& s = Current();
  // A repeat call once Initialized leaves the state alone, so its failure keeps both that state
  // and the earlier environment.
  if (s.state == State::Uninitialized) s.state = State::Initializing;
  uint64_t generation = s.generation;
  MainThreadQueue::Post(
      [generation, name = std::move(options.environmentName), done = std::move(done)] {
        OnlineState& st = Current();
        // Stale after a Reset: it returns without calling done.
        if (st.generation != generation) return;
        std::string error;
        if (!IsValidEnvironmentName(name)) error = "invalid environment name \"" + name + "\"";
        else if (!st.failure.empty()) error = st.failure;
        if (error.empty()) {
          st.state = State::Initialized;
          st.environment = name;
          Log::Info("Online services: initialised for environment {}", name);
        } else if (st.state == State::Initializing) {
          st.state = State::Uninitialized;
        }
        if (done) done(error.empty(), error);
      },
      kInitFrames);
}

OnlineServices::State OnlineServices::GetState() {
  return Current().state;
}

const std::string& OnlineServices::Environment() {
  return Current().environment;
}

bool OnlineServices::IsValidEnvironmentName(const std::string& name) {
  if (name.empty() || name.size() > 30) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  return true;
}

void OnlineServices::SetFailure(std::string reason) {
  Current().failure = std::move(reason);
}

void OnlineServices::Reset() {
  OnlineState& s = Current();
  uint64_t generation = s.generation + 1;
  s = OnlineState{};
  // Carried across the wipe, since restarting at 0 could match a task posted earlier under 0.
  s.generation = generation;
}

}  // namespace engine
