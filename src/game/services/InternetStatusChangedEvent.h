#pragma once
// The event screens follow to learn that the game went online or offline. Handlers may subscribe or
// unsubscribe (themselves or others) while it is being raised; one removed meanwhile is not called.

#include <functional>
#include <utility>
#include <vector>

using InternetStatusChanged = std::function<void(bool isConnected)>;

class InternetStatusChangedEvent {
 public:
  // Returns a token for Unsubscribe.
  int Subscribe(InternetStatusChanged handler);
  void Unsubscribe(int token);
  bool HasSubscribers() const { return !handlers.empty(); }
  void Invoke(bool isConnected);
  void Clear() { handlers.clear(); }

 private:
  std::vector<std::pair<int, InternetStatusChanged>> handlers;
  int nextToken = 1;
};
