#pragma once
// Turns the connectivity reports into one flag and one event: while enabled it listens to the
// connectivity checker; a status change sets isInternetConnected and raises
// internetStatusChangedEvent, a completed check only sets the flag.

#include "engine/scene/Component.h"
#include "engine/services/Connectivity.h"
#include "game/services/InternetStatusChangedEvent.h"

class InternetCheckController : public engine::Component {
 public:
  // False until the first report.
  static inline bool isInternetConnected = false;
  static inline InternetStatusChangedEvent internetStatusChangedEvent;

  void OnEnable() override;
  void OnDisable() override;

  // Back to "no report yet" with no subscribers (tests, a new scene).
  static void Reset();

 private:
  void OnNetworkStatusChanged(bool isConnected);
  void OnCheckComplete(bool isConnected, engine::Connectivity::Reachability reachability);

  int statusSubscription = 0;
  int checkSubscription = 0;
};
