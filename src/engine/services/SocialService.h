#pragma once
// The social service on desktop: it initialises asynchronously (the completion arrives on the main
// thread a few frames later), then the game activates the application and switches on automatic
// application events and advertiser-id collection. Nothing leaves the machine: each step records
// its state, for tests and the state dump, and writes one debug-log line.

#include <functional>

namespace engine {

class SocialService {
 public:
  using InitDelegate = std::function<void()>;
  // Called when the service shows or hides an overlay over the game; desktop has none.
  using HideDelegate = std::function<void(bool isGameShown)>;

  static constexpr int kInitFrames = 2;

  static bool IsInitialized();
  // onInitComplete runs after kInitFrames polls of the main-thread queue, whether or not the
  // initialisation succeeded; IsInitialized() tells which.
  static void Init(InitDelegate onInitComplete, HideDelegate onHide = {});
  // Before initialisation these are refused with a debug-log line, as the phone libraries do.
  static void ActivateApp();
  static void SetAutoLogAppEventsEnabled(bool enabled);
  static void SetAdvertiserIDCollectionEnabled(bool enabled);

  static int ActivationCount();
  static bool AutoLogAppEventsEnabled();
  static bool AdvertiserIDCollectionEnabled();

  // What the next initialisations report (true unless changed): tests.
  static void SetInitSucceeds(bool succeeds);
  static void Reset();
};

}  // namespace engine
