#pragma once
// A typed event owned by the object that raises it. Listeners connect a function and keep the
// returned Connection; the listener is disconnected when its Connection goes, so a listener destroyed
// before its sender is never called. Emitting with no listener does nothing. A listener may connect
// or disconnect (itself or another) while the signal is emitting: one connected then is first called
// by the next emit, one disconnected then is not called again. The signal may be destroyed first:
// its connections then do nothing when they go.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
class SignalCore {
 public:
  virtual ~SignalCore() = default;
  virtual void Disconnect(std::uint64_t id) = 0;
};
}  // namespace detail

// Move-only; disconnects when destroyed or assigned over.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SignalCore> signal, std::uint64_t slot) : core(std::move(signal)), id(slot) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : core(std::move(other.core)), id(other.id) { other.core.reset(); }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      core = std::move(other.core);
      id = other.id;
      other.core.reset();
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto c = core.lock()) c->Disconnect(id);
    core.reset();
  }
  bool Connected() const { return !core.expired(); }

 private:
  std::weak_ptr<detail::SignalCore> core;
  std::uint64_t id = 0;
};

template <typename... Args>
class Signal {
 public:
  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection Connect(std::function<void(Args...)> listener) {
    auto slot = std::make_shared<Slot>();
    slot->listener = std::move(listener);
    slot->id = ++core->lastId;
    core->slots.push_back(slot);
    return Connection(core, slot->id);
  }

  // Calls the listeners connected now, in the order they connected.
  void Emit(Args... args) {
    if (core->slots.empty()) return;
    std::shared_ptr<Core> keep = core;  // a listener may destroy the signal's owner
    ++keep->emitting;
    const size_t count = keep->slots.size();
    for (size_t i = 0; i < count && i < keep->slots.size(); ++i) {
      std::shared_ptr<Slot> slot = keep->slots[i];
      if (slot->connected) slot->listener(args...);
    }
    if (--keep->emitting == 0) keep->Compact();
  }

  size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& slot : core->slots) n += slot->connected ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    std::function<void(Args...)> listener;
    std::uint64_t id = 0;
    bool connected = true;
  };
  struct Core : detail::SignalCore {
    std::vector<std::shared_ptr<Slot>> slots;
    std::uint64_t lastId = 0;
    int emitting = 0;
    void Disconnect(std::uint64_t id) override {
      for (auto& slot : slots)
        if (slot->id == id) slot->connected = false;
      if (emitting == 0) Compact();
    }
    // Slots are removed only between emits, so an emit's indices stay valid.
    void Compact() {
      std::erase_if(slots, [](const std::shared_ptr<Slot>& slot) { return !slot->connected; });
    }
  };
  std::shared_ptr<Core> core = std::make_shared<Core>();
};

}  // namespace engine
