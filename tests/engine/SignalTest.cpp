/*
 * Pins down what a signal does when its listeners change it in the middle of an emit, and how long
 * connections, listeners and signals may outlive one another. A table of cases drives a Harness,
 * which records every listener call, and one parameterised test compares that record with the
 * expected order. The separate tests after it cover what the table does not: moves, argument
 * types, exceptions, and captures that own connections. Throughout, a listener stays connected
 * only as long as its Connection object lives and has not been disconnected.
 */
#include "engine/Signal.h"

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A signal and named listeners that record each call as "name:value". A listener may also act during
// its call (connect, disconnect, emit, destroy the signal), which is what the cases exercise.
struct Harness {
  using Action = std::function<void(Harness&, int)>;

  // Held by pointer so that a listener can destroy the signal with reset while it is emitting.
  std::unique_ptr<Signal<int>> signal = std::make_unique<Signal<int>>();
  std::vector<std::string> calls;
  std::map<std::string, Connection> connections;

  // The listener captures this, so the harness must stay where it is. Listening again under a used
  // name assigns over the old connection, which disconnects the earlier listener.
  void Listen(const std::string& name, Action action = nullptr) {
    connections[name] = signal->Connect([this, name, action](int value) {
      // Recorded before the action runs, so calls from a nested emit come after the call that
      // caused them.
      calls.push_back(name + ":" + std::to_string(value));
      if (action) action(*this, value);
    });
  }
  void Emit(int value) {
    // Does nothing once a listener has reset the signal.
    if (signal) signal->Emit(value);
  }
};

// One scenario: run drives a fresh harness, and calls is the exact record it must leave.
struct EmitCase {
  const char* name;
  std::function<void(Harness&)> run;
  std::vector<std::string> calls;
};

// GoogleTest finds this overload by argument type and prints the name in failures instead of the
// raw bytes.
void PrintTo(const EmitCase& c, std::ostream* os) {
  *os << c.name;
}

const EmitCase kEmitCases[] = {
    {"NoListenerDoesNothing", [](Harness& h) { h.Emit(1); }, {}},
    {"ListenersRunInConnectionOrder",
     [](Harness& h) {
       h.Listen("c");
       h.Listen("a");
       h.Listen("b");
       h.Emit(1);
     },
     {"c:1", "a:1", "b:1"}},
    {"ConnectedDuringEmitWaitsForTheNextEmit",
     [](Harness& h) {
       h.Listen("a", [](Harness& self, int value) {
         if (value == 1) self.Listen("b");
       });
       h.Emit(1);
       h.Emit(2);
     },
     {"a:1", "a:2", "b:2"}},
    {"DisconnectsItselfDuringEmit",
     [](Harness& h) {
       h.Listen("a", [](Harness& self, int) { self.connections["a"].Disconnect(); });
       h.Listen("b");
       h.Emit(1);
       h.Emit(2);
     },
     {"a:1", "b:1", "b:2"}},
    {"DestroysItsOwnConnectionDuringEmit",
     [](Harness& h) {
       // Destroys the Connection of the listener that is running at that moment; b must still get
       // its turn.
       h.Listen("a", [](Harness& self, int) { self.connections.erase("a"); });
       h.Listen("b");
       h.Emit(1);
       h.Emit(2);
     },
     {"a:1", "b:1", "b:2"}},
    {"DisconnectsALaterListenerDuringEmit",
     [](Harness& h) {
       // c is removed before its turn in the first emit, so it is never called. The second emit
       // disconnects it again, which changes nothing.
       h.Listen("a", [](Harness& self, int) { self.connections["c"].Disconnect(); });
       h.Listen("b");
       h.Listen("c");
       h.Emit(1);
       h.Emit(2);
     },
     {"a:1", "b:1", "a:2", "b:2"}},
    {"DisconnectsAnEarlierListenerDuringEmit",
     [](Harness& h) {
       h.Listen("a");
       h.Listen("b", [](Harness& self, int) { self.connections["a"].Disconnect(); });
       h.Emit(1);
       h.Emit(2);
     },
     {"a:1", "b:1", "b:2"}},
    {"ListenerEmitsTheSameSignalAgain",
     [](Harness& h) {
       // Nested emits run to their end first: 1 calls a, which emits 2, which calls a, which emits
       // 3. Only then does b hear 3, 2 and 1 as the emits unwind.
       h.Listen("a", [](Harness& self, int value) {
         if (value < 3) self.Emit(value + 1);
       });
       h.Listen("b");
       h.Emit(1);
     },
     {"a:1", "a:2", "a:3", "b:3", "b:2", "b:1"}},
    {"DisconnectedInANestedEmitIsNotCalledByTheOuterOne",
     [](Harness& h) {
       h.Listen("a", [](Harness& self, int value) {
         if (value == 1) self.Emit(2);
       });
       // b removes itself during emit 2, while emit 1 has yet to reach it; emit 1 must then skip
       // it.
       h.Listen("b", [](Harness& self, int) { self.connections["b"].Disconnect(); });
       h.Emit(1);
       h.Emit(3);
     },
     {"a:1", "a:2", "b:2", "a:3"}},
    {"ConnectedInANestedEmitWaitsForTheNextOuterEmit",
     [](Harness& h) {
       // c joins during emit 2, when emit 1 is still under way, so neither calls it and 5 is the
       // first value it hears.
       h.Listen("a", [](Harness& self, int value) {
         if (value == 1) self.Emit(2);
         if (value == 2) self.Listen("c");
       });
       h.Listen("b");
       h.Emit(1);
       h.Emit(5);
     },
     {"a:1", "a:2", "b:2", "b:1", "a:5", "b:5", "c:5"}},
    {"SignalDestroyedByItsListenerCallsNobodyAfter",
     [](Harness& h) {
       h.Listen("a", [](Harness& self, int) { self.signal.reset(); });
       h.Listen("b");
       h.Emit(1);
       // Connections left over from a destroyed signal report themselves as disconnected, and
       // dropping them is harmless.
       EXPECT_FALSE(h.connections["a"].Connected());
       h.connections.clear();
     },
     {"a:1"}},
    {"SignalDestroyedInANestedEmitStopsTheOuterOne",
     [](Harness& h) {
       h.Listen("a", [](Harness& self, int value) {
         if (value == 1) self.Emit(2);
       });
       // Destroying the signal inside emit 2 ends both levels: c hears neither value, and b does
       // not hear 1.
       h.Listen("b", [](Harness& self, int) { self.signal.reset(); });
       h.Listen("c");
       h.Emit(1);
     },
     {"a:1", "a:2", "b:2"}},
    {"DestroyedConnectionIsNotCalled",
     [](Harness& h) {
       h.Listen("a");
       h.Listen("b");
       h.connections.erase("a");
       h.Emit(1);
     },
     {"b:1"}},
    {"AssigningOverAConnectionDisconnectsTheOldListener",
     [](Harness& h) {
       h.Listen("a");
       h.Listen("b");
       // The old listener a is dropped, and the key "a" now holds the connection of listener b.
       h.connections["a"] = std::move(h.connections["b"]);
       h.Emit(1);
     },
     {"b:1"}},
    {"MovedConnectionStaysConnected",
     [](Harness& h) {
       h.Listen("a");
       Connection moved = std::move(h.connections["a"]);
       // Erases only the moved-from object, which no longer controls the listener.
       h.connections.erase("a");
       h.Emit(1);
       moved.Disconnect();
       h.Emit(2);
     },
     {"a:1"}},
    {"ReconnectingAfterADisconnectGoesToTheBack",
     [](Harness& h) {
       h.Listen("a");
       h.Listen("b");
       h.connections["a"].Disconnect();
       h.Listen("a");
       h.Emit(1);
     },
     {"b:1", "a:1"}},
};

class SignalEmitTest : public ::testing::TestWithParam<EmitCase> {};

TEST_P(SignalEmitTest, CallsTheExpectedListeners) {
  Harness harness;
  GetParam().run(harness);
  EXPECT_EQ(harness.calls, GetParam().calls);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Signal, SignalEmitTest, ::testing::ValuesIn(kEmitCases),
                         [](const ::testing::TestParamInfo<EmitCase>& param) { return std::string(param.param.name); });

TEST(Signal, ConnectionsOutliveTheirSignalInert) {
  Connection first;
  ScopedConnections more;
  {
    Signal<int> signal;
    first = signal.Connect([](int) {});
    more += signal.Connect([](int) {});
    EXPECT_TRUE(first.Connected());
  }
  EXPECT_FALSE(first.Connected());
  // Disconnecting after the signal has gone must do nothing, for a single connection as for a
  // group.
  first.Disconnect();
  more.DisconnectAll();
}

TEST(Signal, ListenerObjectGoingAwayDisconnectsItself) {
  // The listener captures this, so a Counter must not be copied or moved. Its connections member
  // disconnects on destruction, and being declared last it goes before count does.
  struct Counter {
    explicit Counter(Signal<>& changed) {
      connections += changed.Connect([this] { ++count; });
    }
    int count = 0;
    ScopedConnections connections;
  };
  Signal<> changed;
  auto counter = std::make_unique<Counter>(changed);
  changed.Emit();
  EXPECT_EQ(counter->count, 1);
  EXPECT_EQ(changed.ListenerCount(), 1u);
  counter.reset();
  EXPECT_FALSE(changed.HasListeners());
  changed.Emit();  // would touch the freed counter if it were still connected
}

TEST(Signal, ValuesAndEnumsTravelAsTheyAre) {
  enum class Zone { Inner, Outer };
  Signal<Zone, const std::string&, double> picked;
  Zone zone = Zone::Inner;
  std::string label;
  double amount = 0;
  Connection connection = picked.Connect([&](Zone z, const std::string& text, double value) {
    zone = z;
    label = text;
    amount = value;
  });
  // The literal becomes a temporary string that lives until Emit returns; the listener copies it
  // into label.
  picked.Emit(Zone::Outer, "gold", 2.5);
  EXPECT_EQ(zone, Zone::Outer);
  EXPECT_EQ(label, "gold");
  EXPECT_EQ(amount, 2.5);
}

TEST(Signal, EmptyFunctionConnectsNothing) {
  Signal<int> signal;
  Connection connection = signal.Connect(nullptr);
  EXPECT_FALSE(connection.Connected());
  EXPECT_FALSE(signal.HasListeners());
  // Would call the empty function if it had been stored as a listener.
  signal.Emit(1);
}

TEST(Signal, MovedSignalKeepsItsListeners) {
  Signal<int> original;
  int sum = 0;
  Connection connection = original.Connect([&](int value) { sum += value; });
  // The connection was made through original but follows its listener into moved.
  Signal<int> moved = std::move(original);
  moved.Emit(2);
  EXPECT_EQ(sum, 2);
  EXPECT_TRUE(connection.Connected());

  // Assigning over a signal drops the listeners it had.
  Signal<int> replacement;
  moved = std::move(replacement);
  EXPECT_FALSE(connection.Connected());
  moved.Emit(3);
  EXPECT_EQ(sum, 2);
}

TEST(Signal, ThrowingListenerStillEndsTheEmit) {
  Signal<> signal;
  // Declared before it is assigned so that the listener can capture it and disconnect itself.
  Connection thrower;
  thrower = signal.Connect([&] {
    thrower.Disconnect();
    throw std::runtime_error("listener failed");
  });
  EXPECT_THROW(signal.Emit(), std::runtime_error);
  // The removal deferred during the emit has happened, and the signal still works.
  EXPECT_EQ(signal.ListenerCount(), 0u);
  int calls = 0;
  Connection next = signal.Connect([&] { ++calls; });
  signal.Emit();
  EXPECT_EQ(calls, 1);
}

TEST(Signal, FreeingAListenerMayDisconnectAnother) {
  // A listener whose captures own another listener's connection: freeing the first, which happens
  // after the emit that disconnected it, disconnects the second while the list is being tidied.
  Signal<> signal;
  std::vector<std::string> calls;
  auto second = std::make_shared<Connection>(signal.Connect([&] { calls.push_back("second"); }));
  Connection first = signal.Connect([&, owned = second] { calls.push_back("first"); });
  // Leaves the copy captured by the first listener as the sole owner of the second listener's
  // connection.
  second.reset();
  Connection disconnector;
  disconnector = signal.Connect([&] { first.Disconnect(); });
  // Calls second, then first, then the disconnector, which drops first. Freeing first's captures
  // releases the second connection too, so the next emit reaches only the disconnector, the one
  // listener counted at the end.
  signal.Emit();
  signal.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST(Signal, DisconnectMayFreeTheObjectHoldingTheConnection) {
  struct Holder {
    Connection connection;
  };
  Signal<> signal;
  auto holder = std::make_shared<Holder>();
  // The holder is moved into the listener below, so a plain pointer is kept to reach its
  // connection. From then on the signal's listener owns the holder, and the holder owns the
  // connection to that listener.
  Holder* raw = holder.get();
  raw->connection = signal.Connect([owned = std::move(holder)] {});
  raw->connection.Disconnect();  // frees the listener, which owned the holder and so this connection
  EXPECT_FALSE(signal.HasListeners());
}

TEST(ScopedConnections, DisconnectAllLeavesTheSignalsUsable) {
  Signal<int> a;
  Signal<> b;
  int calls = 0;
  // One group can hold connections to signals with different argument types.
  ScopedConnections connections;
  connections += a.Connect([&](int) { ++calls; });
  connections += b.Connect([&] { ++calls; });
  a.Emit(1);
  b.Emit();
  EXPECT_EQ(calls, 2);
  connections.DisconnectAll();
  // The group is emptied, not merely disconnected, and can take new connections afterwards.
  EXPECT_EQ(connections.Size(), 0u);
  a.Emit(1);
  b.Emit();
  EXPECT_EQ(calls, 2);
  connections += a.Connect([&](int) { ++calls; });
  a.Emit(1);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace engine
