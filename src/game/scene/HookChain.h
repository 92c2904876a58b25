#pragma once
// Connecting a GameHooks entry that several scene builders serve: the builder's work runs after
// whatever another builder connected to the entry first.

#include <functional>
#include <type_traits>

template <typename... Args>
void Chain(std::function<void(Args...)>& hook, std::type_identity_t<std::function<void(Args...)>> mine) {
  std::function<void(Args...)> before = hook;
  hook = [before, mine](Args... args) {
    if (before) before(args...);
    mine(args...);
  };
}
