/*
 * Passes connectivity reports on to shared static state that other components read or subscribe
 * to. The two engine subscriptions last from OnEnable to OnDisable, while the flag and the event's
 * handlers outlive both.
 */
#include "game/services/InternetCheckController.h"

void InternetCheckController::OnEnable() {
  statusSubscription = engine::Connectivity::SubscribeStatusChanged([this](bool c) { OnNetworkStatusChanged(c); });
  checkSubscription = engine::Connectivity::SubscribeCheckComplete(
      [this](bool c, engine::Connectivity::Reachability r) { OnCheckComplete(c, r); });
}

void InternetCheckController::OnDisable() {
  engine::Connectivity::Unsubscribe(statusSubscription);
  engine::Connectivity::Unsubscribe(checkSubscription);
  statusSubscription = checkSubscription = 0;
}

void InternetCheckController::Reset() {
  isInternetConnected = false;
  internetStatusChangedEvent.Clear();
}

void InternetCheckController::OnNetworkStatusChanged(bool isConnected) {
  // Set before the event is raised, so a handler that reads the flag sees the new state.
  isInternetConnected = isConnected;
  if (internetStatusChangedEvent.HasSubscribers()) internetStatusChangedEvent.Invoke(isConnected);
}

void InternetCheckController::OnCheckComplete(bool isConnected, engine::Connectivity::Reachability /*reachability*/) {
  isInternetConnected = isConnected;
}
