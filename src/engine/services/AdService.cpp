/*
 * Takes ad units through initialising, loading and showing over one shared state, and posts each
 * outcome to the main-thread queue instead of calling listeners directly. Initialising must have
 * succeeded before a load can, and Show also needs a loaded unit, a presenter and a free screen.
 * Show gives the presenter two callbacks, and the finished one frees the screen for the next ad. A
 * generation number per reset and an epoch per listener let posted work notice that it is out of
 * date.
 */
#include "engine/services/AdService.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

// Load's posted step sets loaded and Show clears it, so one load pays for one show.
struct Unit {
  AdService::Format format = AdService::Format::Interstitial;
  bool loaded = false;
};

// initializing and initialized are never both true; both are false before the first Initialize and
// again after a failed one.
struct AdState {
  bool initializing = false;
  bool initialized = false;
  std::map<std::string, Unit> units;
  bool showing = false;
  // Numbers the shows so that callbacks kept from an earlier ad cannot act on the current one.
  uint64_t showId = 0;
  const void* presenterOwner = nullptr;
  AdService::Presenter presenter;
  std::function<void(AdService::ShowCompletionState)> finishShow;  // ends the ad on screen
  // Live listeners by their object's address, each with the epoch it was first seen in: an answer
  // is delivered only to the same listener it was posted for, never to a newcomer at that address.
  std::unordered_map<const void*, uint64_t> listeners;
  uint64_t nextEpoch = 1;
  // Counts resets. It is the one value Reset carries over, since posted work compares against it.
  uint64_t generation = 0;
};

AdState& State() {
  static AdState state;
  return state;
}

// Either source is enough: an environment variable naming another mode does not switch off a
// stored 1. Stored values other than 1 count as off.
bool SettingSays(const char* mode, const char* key) {
  const char* env = std::getenv(AdService::kFailEnvironment);
  if (env && std::strcmp(env, mode) == 0) return true;
  return Prefs::GetInt(key, 0) == 1;
}

template <typename Listener>
uint64_t Register(Listener* listener) {
  AdState& s = State();
  // Casting to void pointer yields the address of the whole object, so one object that is both a
  // load and a show listener gets a single entry, under the same address Forget expects. The cast
  // reads the object, so it must still exist here.
  const void* owner = dynamic_cast<const void*>(listener);
  auto it = s.listeners.find(owner);
  if (it == s.listeners.end()) it = s.listeners.emplace(owner, s.nextEpoch++).first;
  return it->second;
}

// Posts an answer for listener; it runs only if neither the service was reset nor the listener
// forgotten in between.
template <typename Listener, typename Call>
void Answer(Listener* listener, int frames, Call call) {
  if (!listener) return;
  AdState& s = State();
  const uint64_t epoch = Register(listener);
  const uint64_t generation = s.generation;
  const void* owner = dynamic_cast<const void*>(listener);
  MainThreadQueue::Post(
      [listener, owner, epoch, generation, call] {
        AdState& now = State();
        // The generation is compared first because Reset starts epochs again at 1, so an epoch
        // alone could match a listener registered after the reset.
        if (now.generation != generation) return;
        auto it = now.listeners.find(owner);
        // If a listener with epoch 1 is forgotten and a new one at the same address gets epoch 2,
        // the answer posted with 1 is dropped here.
        if (it == now.listeners.end() || it->second != epoch) return;
        call(listener);
      },
      frames);
}

}  // namespace

bool AdService::IsSupported() { return true; }

bool AdService::IsInitialized() { return State().initialized; }

void AdService::Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
  AdState& s = State();
  if (s.initializing || s.initialized) {
    Answer(listener, 1, [](InitializationListener* l) {
      l->OnInitializationFailed(InitializationError::INVALID_ARGUMENT, "the ad service is already initialised");
    });
    return;
  }
  // Set at once, so a second call is refused while the answer is still on its way. A failed
  // attempt clears it, and Initialize may then be called again.
  s.initializing = true;
  Log::Info("Ads: initialising game {}{}", gameId, testMode ? " (test mode)" : "");
  // Decided now and captured by both posted steps, so they agree even if the setting changes
  // before they run.
  const bool fail = gameId.empty() || SettingSays("fail-init", kFailInitKey);
  const bool emptyId = gameId.empty();
  const uint64_t generation = s.generation;
  // The service's own state changes when the answer arrives, whether or not its listener is alive.
  MainThreadQueue::Post(
      [generation, fail] {
        AdState& now = State();
        if (now.generation != generation) return;
        now.initializing = false;
        now.initialized = !fail;
      },
      kInitializeFrames);
  // Posted after the state change with the same delay, so the service's state is queued to change
  // ahead of the listener's answer. An empty id takes precedence over the developer setting in the
  // error reported.
  Answer(listener, kInitializeFrames, [fail, emptyId](InitializationListener* l) {
    if (!fail) {
      l->OnInitializationComplete();
    } else if (emptyId) {
      l->OnInitializationFailed(InitializationError::INVALID_ARGUMENT, "no game id");
    } else {
      l->OnInitializationFailed(InitializationError::INTERNAL_ERROR, "initialisation turned off by the developer setting");
    }
  });
}

// Creates the unit if it is new, and leaves loaded as it was, so it may be called before or after
// loading.
void AdService::SetUnitFormat(const std::string& unitId, Format format) { State().units[unitId].format = format; }

void AdService::Load(const std::string& unitId, LoadListener* listener) {
  AdState& s = State();
  if (!s.initialized) {
    Answer(listener, 1, [unitId](LoadListener* l) {
      l->OnAdUnitFailedToLoad(unitId, LoadError::INITIALIZE_FAILED, "the ad service is not initialised");
    });
    return;
  }
  if (unitId.empty()) {
    Answer(listener, 1, [](LoadListener* l) { l->OnAdUnitFailedToLoad("", LoadError::INVALID_ARGUMENT, "no unit id"); });
    return;
  }
  const bool fail = SettingSays("fail-load", kFailLoadKey);
  const uint64_t generation = s.generation;
  MainThreadQueue::Post(
      [generation, unitId, fail] {
        AdState& now = State();
        // A failed load changes nothing: a unit that was already loaded stays loaded and can still
        // be shown.
        if (now.generation != generation || fail) return;
        now.units[unitId].loaded = true;
      },
      kLoadFrames);
  Answer(listener, kLoadFrames, [unitId, fail](LoadListener* l) {
    if (fail) l->OnAdUnitFailedToLoad(unitId, LoadError::NO_FILL, "no ad to show (developer setting)");
    else l->OnAdUnitLoaded(unitId);
  });
}

bool AdService::IsLoaded(const std::string& unitId) {
  // Looks up with find because indexing the map would add an empty unit for each unknown id asked
  // about.
  auto& units = State().units;
  auto it = units.find(unitId);
  return it != units.end() && it->second.loaded;
}

void AdService::Show(const std::string& unitId, ShowListener* listener) {
  AdState& s = State();
  auto fail = [&](ShowError error, const char* why) {
    Answer(listener, 1, [unitId, error, text = std::string(why)](ShowListener* l) {
      l->OnAdUnitShowFailure(unitId, error, text);
    });
  };
  // The first check that fails decides the error, and none of them touches the state, so a refused
  // Show does not use up the unit.
  if (!s.initialized) return fail(ShowError::NOT_INITIALIZED, "the ad service is not initialised");
  if (s.showing) return fail(ShowError::ALREADY_SHOWING, "another ad is on screen");
  if (!IsLoaded(unitId)) return fail(ShowError::NOT_READY, "the unit is not loaded");
  if (!s.presenter) return fail(ShowError::VIDEO_PLAYER_ERROR, "nowhere to show the ad");

  Unit& unit = s.units[unitId];
  unit.loaded = false;  // a shown ad is used up
  s.showing = true;
  const uint64_t showId = ++s.showId;
  const uint64_t generation = s.generation;
  // Queued before the presenter runs, so the start is posted ahead of a completion even if the
  // presenter finishes at once.
  Answer(listener, 1, [unitId](ShowListener* l) { l->OnAdUnitShowStart(unitId); });

  Playback playback;
  playback.clicked = [listener, unitId, showId, generation] {
    AdState& now = State();
    // A click counts only while its own ad is on screen. It leaves the state alone, so several
    // clicks may be reported.
    if (now.generation != generation || !now.showing || now.showId != showId) return;
    Answer(listener, 1, [unitId](ShowListener* l) { l->OnAdUnitShowClick(unitId); });
  };
  playback.finished = [listener, unitId, showId, generation](ShowCompletionState state) {
    AdState& now = State();
    // Clearing showing makes a second call stop here. If ad 1 ended and ad 2 is playing, a late
    // call from ad 1 finds showId 2 instead of 1 and stops too.
    if (now.generation != generation || !now.showing || now.showId != showId) return;
    now.showing = false;
    now.finishShow = nullptr;
    Log::Info("Ads: {} ended {}", unitId, Name(state));
    Answer(listener, 1, [unitId, state](ShowListener* l) { l->OnAdUnitShowComplete(unitId, state); });
  };
  // A copy stays in the state because playback itself is moved into the presenter, and
  // RemovePresenter needs a way to end the ad.
  s.finishShow = playback.finished;
  Creative creative{unitId, unit.format, kAdSeconds};
  // Copied: the presenter may replace itself while it runs.
  Presenter presenter = s.presenter;
  presenter(creative, std::move(playback));
}

bool AdService::IsShowing() { return State().showing; }

void AdService::SetPresenter(const void* owner, Presenter presenter) {
  AdState& s = State();
  s.presenterOwner = owner;
  s.presenter = std::move(presenter);
}

void AdService::RemovePresenter(const void* owner) {
  AdState& s = State();
  // Only the current owner can remove the presenter: if view B has registered since, a late
  // removal by view A does nothing.
  if (s.presenterOwner != owner) return;
  s.presenterOwner = nullptr;
  s.presenter = nullptr;
  // An ad on a surface that is gone can no longer end by itself: it ends here, unwatched.
  if (s.showing && s.finishShow) {
    Log::Warning("Ads: the ad surface went away while an ad was on screen");
    // Called through a copy, because the callback clears s.finishShow and would otherwise destroy
    // the function object while it runs.
    auto finish = s.finishShow;
    finish(ShowCompletionState::UNKNOWN);
  }
}

// If the listener is used again later, it gets a new epoch, so answers posted before this call
// stay dropped.
void AdService::Forget(const void* owner) { State().listeners.erase(owner); }

const char* AdService::Name(InitializationError error) {
  switch (error) {
    case InitializationError::UNKNOWN: return "UNKNOWN";
    case InitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case InitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
  }
  // Reached only by a value outside the enumeration, such as a cast integer.
  return "UNKNOWN";
}

const char* AdService::Name(LoadError error) {
  switch (error) {
    case LoadError::UNKNOWN: return "UNKNOWN";
    case LoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
    case LoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case LoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case LoadError::NO_FILL: return "NO_FILL";
  }
  return "UNKNOWN";
}

const char* AdService::Name(ShowError error) {
  switch (error) {
    case ShowError::UNKNOWN: return "UNKNOWN";
    case ShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
    case ShowError::NOT_READY: return "NOT_READY";
    case ShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
    case ShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case ShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
  }
  return "UNKNOWN";
}

const char* AdService::Name(ShowCompletionState state) {
  switch (state) {
    case ShowCompletionState::SKIPPED: return "SKIPPED";
    case ShowCompletionState::COMPLETED: return "COMPLETED";
    case ShowCompletionState::UNKNOWN: return "UNKNOWN";
  }
  return "UNKNOWN";
}

void AdService::Reset() {
  AdState& s = State();
  // Saved before the state is overwritten, then raised by one, which makes earlier posted steps
  // and playback callbacks return early. An ad on screen gets no completion answer.
  const uint64_t generation = s.generation + 1;
  s = AdState{};
  s.generation = generation;
}

}  // namespace engine
