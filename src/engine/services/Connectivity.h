#pragma once
// Network reachability. The desktop build does not probe the network: it is online unless the
// environment variable RINGWARDEN_OFFLINE is "1" or the store key "DEV_OFFLINE" holds the int 1, so
// a developer or a test can play the offline case. While anyone listens, the setting is checked on
// the main thread every kRecheckFrames polls of the main-thread queue. A new listener's first check
// (kFirstCheckFrames polls after it subscribes) reaches it both as check-complete and as a status
// change, so it learns the initial state; after that it hears only of changes.

#include <functional>

namespace engine {

class Connectivity {
 public:
  enum class Reachability { NotReachable, ReachableViaLocalAreaNetwork };
  using StatusChanged = std::function<void(bool isConnected)>;
  using CheckComplete = std::function<void(bool isConnected, Reachability reachability)>;

  static constexpr int kFirstCheckFrames = 2;
  static constexpr int kRecheckFrames = 30;
  static constexpr const char* kOfflineEnvironment = "RINGWARDEN_OFFLINE";
  static constexpr const char* kOfflineKey = "DEV_OFFLINE";

  // Returns a subscription id for Unsubscribe. Handlers may unsubscribe while being notified.
  static int SubscribeStatusChanged(StatusChanged handler);
  static int SubscribeCheckComplete(CheckComplete handler);
  static void Unsubscribe(int subscription);

  // The last checked state; false before the first check.
  static bool IsConnected();
  static bool HasChecked();
  // What the setting says right now.
  static bool SettingSaysOnline();

  // Forgets subscribers and state; checks already posted do nothing (tests).
  static void Reset();
};

}  // namespace engine
