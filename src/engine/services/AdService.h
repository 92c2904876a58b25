#pragma once
// The advertising service on desktop: a local, simulated ad network. It is initialised with a game
// id, loads ad units and shows them, answering like a phone's ad library: every answer arrives on
// the main thread a fixed number of frames later (MainThreadQueue), so runs stay deterministic.
//
// Showing an ad really shows one: the service hands the unit's creative to the presenter that the
// game registered (a full-screen view), which plays it and reports how it ended: watched to the end
// (COMPLETED), closed early (SKIPPED) or torn down (UNKNOWN). A shown unit is used up; it must be
// loaded again before its next show, as with the real networks.
//
// For testing the failure paths, the service fails to initialise or to load when the environment
// variable RINGWARDEN_ADS is "fail-init" or "fail-load", or the store holds the int 1 under
// "DEV_ADS_FAIL_INIT" or "DEV_ADS_FAIL_LOAD". Main thread only.

#include <functional>
#include <string>

namespace engine {

class AdService {
 public:
  enum class Format { Interstitial, Rewarded };
  enum class ShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };
  enum class InitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT };
  enum class LoadError { UNKNOWN, INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL };
  enum class ShowError { UNKNOWN, NOT_INITIALIZED, NOT_READY, VIDEO_PLAYER_ERROR, INVALID_ARGUMENT, ALREADY_SHOWING };

  class InitializationListener {
   public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
  };
  class LoadListener {
   public:
    virtual ~LoadListener() = default;
    virtual void OnAdUnitLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdUnitFailedToLoad(const std::string& adUnitId, LoadError error, const std::string& message) = 0;
  };
  class ShowListener {
   public:
    virtual ~ShowListener() = default;
    virtual void OnAdUnitShowFailure(const std::string& adUnitId, ShowError error, const std::string& message) = 0;
    virtual void OnAdUnitShowStart(const std::string& adUnitId) = 0;
    virtual void OnAdUnitShowClick(const std::string& adUnitId) = 0;
    virtual void OnAdUnitShowComplete(const std::string& adUnitId, ShowCompletionState state) = 0;
  };

  // What the presenter plays, and how it reports back. finished counts once; later calls are ignored.
  struct Creative {
    std::string unitId;
    Format format = Format::Interstitial;
    float seconds = 5;  // real seconds until the ad has been watched to the end
  };
  struct Playback {
    std::function<void()> clicked;
    std::function<void(ShowCompletionState)> finished;
  };
  using Presenter = std::function<void(const Creative&, Playback)>;

  static constexpr int kInitializeFrames = 10;
  static constexpr int kLoadFrames = 30;
  static constexpr float kAdSeconds = 5;
  static constexpr const char* kFailEnvironment = "RINGWARDEN_ADS";
  static constexpr const char* kFailInitKey = "DEV_ADS_FAIL_INIT";
  static constexpr const char* kFailLoadKey = "DEV_ADS_FAIL_LOAD";

  static bool IsSupported();
  static bool IsInitialized();
  // Answers the listener after kInitializeFrames polls. A second call while initialising or once
  // initialised is answered with a failure (INVALID_ARGUMENT).
  static void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener);

  // How a unit is played (its placement set-up on the network); units are interstitial by default.
  static void SetUnitFormat(const std::string& unitId, Format format);
  // Answers after kLoadFrames polls. Loading a loaded unit answers loaded again.
  static void Load(const std::string& unitId, LoadListener* listener);
  static bool IsLoaded(const std::string& unitId);
  // Plays a loaded unit through the presenter; a failure (not initialised, not loaded, another ad
  // on screen, no presenter) is answered on the next poll and shows nothing.
  static void Show(const std::string& unitId, ShowListener* listener);
  static bool IsShowing();

  // The game's ad surface. owner identifies it for RemovePresenter.
  static void SetPresenter(const void* owner, Presenter presenter);
  static void RemovePresenter(const void* owner);

  // A listener that goes away: answers still on their way to it are dropped. owner is the address
  // of the listening object itself (its most derived object).
  static void Forget(const void* owner);

  static const char* Name(InitializationError error);
  static const char* Name(LoadError error);
  static const char* Name(ShowError error);
  static const char* Name(ShowCompletionState state);

  // Forgets everything: not initialised, no units, no presenter; answers already posted do nothing.
  static void Reset();
};

}  // namespace engine
