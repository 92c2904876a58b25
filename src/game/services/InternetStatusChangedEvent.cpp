/*
 * Keeps handlers in order of subscription, each under a token that is not reused, and calls them
 * one by one when the event is raised.
 */
#include "game/services/InternetStatusChangedEvent.h"

#include <algorithm>

int InternetStatusChangedEvent::Subscribe(InternetStatusChanged handler) {
  int token = nextToken++;
  handlers.emplace_back(token, std::move(handler));
  return token;
}

void InternetStatusChangedEvent::Unsubscribe(int token) {
  handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [token](const auto& h) { return h.first == token; }),
                 handlers.end());
}

void InternetStatusChangedEvent::Invoke(bool isConnected) {
  // Handlers may change the list during the calls, which would invalidate an iterator, so the loop
  // runs over a copy of the tokens. A handler added meanwhile waits for the next raise.
  std::vector<int> tokens;
  tokens.reserve(handlers.size());
  for (const auto& h : handlers) tokens.push_back(h.first);
  for (int token : tokens) {
    auto it = std::find_if(handlers.begin(), handlers.end(), [token](const auto& h) { return h.first == token; });
    if (it == handlers.end() || !it->second) continue;
    InternetStatusChanged handler = it->second;  // a copy: the handler may unsubscribe itself
    handler(isConnected);
  }
}
