/*
 * Keeps the service's switches and activation count in one shared state. Init posts a task that
 * marks the service initialised, and the calls that change a switch or count an activation pass
 * through RequireInit first. They therefore take effect only from that task onwards, for instance
 * inside its completion callback; an earlier call is dropped, not kept for later.
 */
#include "engine/services/SocialService.h"

#include <cstdint>
#include <utility>

#include "engine/Log.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

struct SocialState {
  bool initialised = false;
  bool initSucceeds = true;
  int activations = 0;
  bool autoLogAppEvents = false;
  bool advertiserIdCollection = false;
  // Compared by each posted task with the value it captured; a mismatch means a Reset came
  // between.
  uint64_t generation = 0;
};

SocialState& State() {
  static SocialState state;
  return state;
}

// The operation text completes the warning, so callers pass a phrase such as "activating the app".
bool RequireInit(const char* operation) {
  if (State().initialised) return true;
  Log::Warning("Social: {} before the service is initialised; ignored", operation);
  return false;
}

}  // namespace

bool SocialService::IsInitialized() {
  return State().initialised;
}

void SocialService::Init(InitDelegate onInitComplete, HideDelegate /*onHide*/) {
  uint64_t generation = State().generation;
  MainThreadQueue::Post(
      [generation, done = std::move(onInitComplete)] {
        SocialState& s = State();
        if (s.generation != generation) return;
        // Read when the task runs, so SetInitSucceeds still affects an Init that is already
        // waiting.
        if (s.initSucceeds) {
          if (!s.initialised) Log::Info("Social: initialised");
          s.initialised = true;
        } else {
          // A failure after an earlier success leaves initialised true.
          Log::Info("Social: initialisation did not succeed");
        }
        // Called last, so the callback already sees the new state.
        if (done) done();
      },
      kInitFrames);
}

void SocialService::ActivateApp() {
  if (!RequireInit("activating the app")) return;
  ++State().activations;
  Log::Info("Social: app activated");
}

void SocialService::SetAutoLogAppEventsEnabled(bool enabled) {
  if (!RequireInit("setting automatic app events")) return;
  State().autoLogAppEvents = enabled;
  Log::Info("Social: automatic app events {}", enabled ? "on" : "off");
}

void SocialService::SetAdvertiserIDCollectionEnabled(bool enabled) {
  if (!RequireInit("setting advertiser-id collection")) return;
  State().advertiserIdCollection = enabled;
  Log::Info("Social: advertiser-id collection {}", enabled ? "on" : "off");
}

int SocialService::ActivationCount() {
  return State().activations;
}

bool SocialService::AutoLogAppEventsEnabled() {
  return State().autoLogAppEvents;
}

bool SocialService::AdvertiserIDCollectionEnabled() {
  return State().advertiserIdCollection;
}

void SocialService::SetInitSucceeds(bool succeeds) {
  State().initSucceeds = succeeds;
}

void SocialService::Reset() {
  SocialState& s = State();
  uint64_t generation = s.generation + 1;
  s = SocialState{};
  // The rest returns to its defaults, including initSucceeds to true, but the generation must keep
  // rising.
  s.generation = generation;
}

}  // namespace engine
