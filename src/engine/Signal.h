#pragma once
// Typed signals: the object that raises an event owns a `Signal<Args...>` for it as a public member,
// and whoever cares connects to it.
//
//   struct EnemyGenerator { engine::Signal<int, float> waveProgress; ... };
//   waveProgressConnection = generator.waveProgress.Connect([this](int wave, float done) { ... });
//   generator.waveProgress.Emit(3, 0.5f);
//
// Connect returns a move-only `Connection` that disconnects when it is destroyed, so a listener that
// keeps its connections as members is disconnected when it goes and is never called dangling.
//
// The rules, all of which hold while an emit is under way:
// - listeners are called in the order they connected;
// - a listener connected during an emit is first called by the next emit;
// - a listener disconnected during an emit (by itself or by another) is not called again, and its
//   function stays alive until the emit that is running it returns;
// - a listener may emit the same signal again (the nested emit follows the same rules);
// - a signal destroyed before its connections leaves them inert, and one destroyed by its own
//   listener calls nobody after that listener.
// A signal nobody ever connected to holds no memory, and emitting it is one pointer test.
// Signals are for the game's single thread; nothing here locks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct SlotBase {
  virtual ~SlotBase() = default;
  std::uint64_t id = 0;
  bool connected = true;
};

// The listener list, shared between a signal (which owns it) and its connections (which only watch
// it, so they outlive the signal safely). Slots are heap objects so that a listener being called stays
// where it is while another one connects and the list grows; removing them waits for the outermost
// emit to end.
class SignalState {
 public:
  std::uint64_t Add(std::unique_ptr<SlotBase> slot);
  void Disconnect(std::uint64_t id);
  bool IsConnected(std::uint64_t id) const;
  std::size_t ListenerCount() const;
  // The signal is gone: nobody is called any more, and the connections become inert.
  void Close();

  void BeginEmit() { ++emitDepth; }
  void EndEmit();

  std::vector<std::unique_ptr<SlotBase>> slots;
  bool closed = false;

 private:
  void Compact();

  std::uint64_t nextId = 1;
  int emitDepth = 0;
  bool hasDisconnected = false;
};

}  // namespace detail

// A link from one listener to one signal. Destroying it, assigning over it or calling Disconnect
// removes the listener; after the signal is gone it does nothing. An empty Connection (default
// constructed, moved from, or returned for an empty function) is never connected.
class Connection {
 public:
  Connection() = default;
  ~Connection() { Disconnect(); }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : state(std::move(other.state)), id(std::exchange(other.id, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      state = std::move(other.state);
      id = std::exchange(other.id, 0);
    }
    return *this;
  }

  // Clears this connection before telling the signal: freeing the listener may destroy the object
  // that holds this very connection.
  void Disconnect() {
    std::shared_ptr<detail::SignalState> locked = state.lock();
    std::uint64_t slotId = std::exchange(id, 0);
    state.reset();
    if (locked) locked->Disconnect(slotId);
  }
  bool Connected() const {
    auto locked = state.lock();
    return locked && locked->IsConnected(id);
  }

 private:
  template <typename... Args>
  friend class Signal;
  Connection(std::weak_ptr<detail::SignalState> list, std::uint64_t slotId) : state(std::move(list)), id(slotId) {}

  std::weak_ptr<detail::SignalState> state;
  std::uint64_t id = 0;
};

// Holds any number of connections for one listener and disconnects them all when it goes, for an
// object that listens to many signals: `connections += generator.waveStarted.Connect(...);`.
class ScopedConnections {
 public:
  ScopedConnections() = default;
  ScopedConnections(const ScopedConnections&) = delete;
  ScopedConnections& operator=(const ScopedConnections&) = delete;
  ScopedConnections(ScopedConnections&&) noexcept = default;
  ScopedConnections& operator=(ScopedConnections&&) noexcept = default;
  ~ScopedConnections() = default;

  void Add(Connection connection) { connections.push_back(std::move(connection)); }
  ScopedConnections& operator+=(Connection connection) {
    Add(std::move(connection));
    return *this;
  }
  void DisconnectAll() { connections.clear(); }
  std::size_t Size() const { return connections.size(); }

 private:
  std::vector<Connection> connections;
};

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  ~Signal() { Close(); }

  // Copying a sender must not copy who listens to it, and a copy that shared the list would call
  // listeners for events of the other object; so a signal moves but does not copy.
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  Signal(Signal&& other) noexcept : state(std::move(other.state)) {}
  Signal& operator=(Signal&& other) noexcept {
    if (this != &other) {
      Close();
      state = std::move(other.state);
    }
    return *this;
  }

  // Adds a listener after the ones already connected. An empty function connects nothing.
  [[nodiscard]] Connection Connect(Listener listener) {
    if (!listener) return {};
    if (!state) state = std::make_shared<detail::SignalState>();
    auto slot = std::make_unique<Slot>();
    slot->listener = std::move(listener);
    std::uint64_t id = state->Add(std::move(slot));
    return {state, id};
  }

  // Calls every listener connected when the emit starts, in connection order.
  void Emit(const Args&... args) const {
    if (!state || state->slots.empty()) return;
    // A listener may destroy the sender (and this signal) while it runs; the list stays alive until
    // this emit has finished walking it.
    std::shared_ptr<detail::SignalState> keep = state;
    detail::SignalState& list = *keep;
    EmitScope scope{list};
    const std::size_t count = list.slots.size();
    for (std::size_t i = 0; i < count && !list.closed; ++i) {
      auto& slot = static_cast<Slot&>(*list.slots[i]);
      if (slot.connected) slot.listener(args...);
    }
  }

  std::size_t ListenerCount() const { return state ? state->ListenerCount() : 0; }
  bool HasListeners() const { return ListenerCount() > 0; }

 private:
  struct Slot : detail::SlotBase {
    Listener listener;
  };
  // Ends the emit even when a listener throws, so the deferred removals still happen.
  struct EmitScope {
    explicit EmitScope(detail::SignalState& emitting) : list(emitting) { list.BeginEmit(); }
    ~EmitScope() { list.EndEmit(); }
    EmitScope(const EmitScope&) = delete;
    EmitScope& operator=(const EmitScope&) = delete;
    detail::SignalState& list;
  };

  // Lets go of the list first, since freeing the listeners may free the object that owns this signal.
  void Close() {
    std::shared_ptr<detail::SignalState> closing = std::move(state);
    if (closing) closing->Close();
  }

  std::shared_ptr<detail::SignalState> state;
};

}  // namespace engine
