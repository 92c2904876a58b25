#include "engine/Signal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::Connection;
using engine::Signal;

TEST(Signal, CallsListenersInConnectionOrderWithTheValues) {
  Signal<int, const std::string&> s;
  std::vector<std::string> calls;
  Connection a = s.Connect([&](int n, const std::string& t) { calls.push_back("a" + std::to_string(n) + t); });
  Connection b = s.Connect([&](int n, const std::string& t) { calls.push_back("b" + std::to_string(n) + t); });
  s.Emit(3, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a3x", "b3x"}));
}

TEST(Signal, EmitWithNoListenerDoesNothing) {
  Signal<int> s;
  s.Emit(1);
  EXPECT_EQ(s.ListenerCount(), 0u);
}

TEST(Signal, AConnectionDisconnectsWhenItGoesOrIsAssignedOver) {
  Signal<> s;
  int calls = 0;
  {
    Connection c = s.Connect([&] { ++calls; });
    s.Emit();
  }
  s.Emit();
  EXPECT_EQ(calls, 1);

  Connection kept = s.Connect([&] { ++calls; });
  Connection moved = std::move(kept);
  EXPECT_FALSE(kept.Connected());
  s.Emit();
  EXPECT_EQ(calls, 2);
  moved = s.Connect([&] { calls += 10; });  // the first listener goes
  s.Emit();
  EXPECT_EQ(calls, 12);
  EXPECT_EQ(s.ListenerCount(), 1u);
}

TEST(Signal, ListenerConnectedDuringAnEmitIsCalledFromTheNextOne) {
  Signal<> s;
  std::vector<Connection> added;
  int late = 0;
  Connection c = s.Connect([&] { added.push_back(s.Connect([&] { ++late; })); });
  s.Emit();
  EXPECT_EQ(late, 0);
  s.Emit();
  EXPECT_EQ(late, 1);
}

TEST(Signal, ListenerDisconnectedDuringAnEmitIsNotCalledAgain) {
  Signal<> s;
  std::vector<std::string> calls;
  Connection second;
  Connection first = s.Connect([&] {
    calls.push_back("first");
    first.Disconnect();   // itself, while it runs
    second.Disconnect();  // a later one, before its turn
  });
  second = s.Connect([&] { calls.push_back("second"); });
  s.Emit();
  s.Emit();
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_EQ(s.ListenerCount(), 0u);
}

TEST(Signal, ListenerObjectDestroyedBeforeTheSenderIsNeverCalled) {
  struct Listener {
    int calls = 0;
    Connection link;
  };
  Signal<int> s;
  auto listener = std::make_unique<Listener>();
  Listener* raw = listener.get();
  listener->link = s.Connect([raw](int n) { raw->calls += n; });
  s.Emit(2);
  EXPECT_EQ(listener->calls, 2);
  listener.reset();
  s.Emit(5);  // a dangling call would read freed memory (sanitizer build)
  EXPECT_EQ(s.ListenerCount(), 0u);
}

TEST(Signal, SignalDestroyedBeforeItsConnectionsOrDuringItsOwnEmit) {
  Connection outlives;
  {
    Signal<> s;
    outlives = s.Connect([] {});
  }
  EXPECT_FALSE(outlives.Connected());
  outlives.Disconnect();

  auto owner = std::make_unique<Signal<>>();
  int after = 0;
  Connection a = owner->Connect([&] { owner.reset(); });
  Connection b = owner->Connect([&] { ++after; });
  owner->Emit();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(after, 1);  // listeners of that emit still run: the emit keeps what it needs alive
}
