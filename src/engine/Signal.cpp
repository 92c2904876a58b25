#include "engine/Signal.h"

#include <algorithm>
#include <iterator>

namespace engine::detail {

std::uint64_t SignalState::Add(std::unique_ptr<SlotBase> slot) {
  slot->id = nextId++;
  std::uint64_t id = slot->id;
  slots.push_back(std::move(slot));
  return id;
}

void SignalState::Disconnect(std::uint64_t id) {
  if (id == 0) return;
  // Ids only grow, so the list is sorted by id.
  auto it =
      std::lower_bound(slots.begin(), slots.end(), id,
                       [](const std::unique_ptr<SlotBase>& slot, std::uint64_t wanted) { return slot->id < wanted; });
  if (it == slots.end() || (*it)->id != id || !(*it)->connected) return;
  if (emitDepth > 0) {
    // The listener may be the one running right now: mark it, free it when the emit ends.
    (*it)->connected = false;
    hasDisconnected = true;
  } else {
    // Freed after the list is whole again, since a listener's captures may disconnect others as they go.
    std::unique_ptr<SlotBase> removed = std::move(*it);
    slots.erase(it);
  }
}

bool SignalState::IsConnected(std::uint64_t id) const {
  if (closed || id == 0) return false;
  auto it =
      std::lower_bound(slots.begin(), slots.end(), id,
                       [](const std::unique_ptr<SlotBase>& slot, std::uint64_t wanted) { return slot->id < wanted; });
  return it != slots.end() && (*it)->id == id && (*it)->connected;
}

std::size_t SignalState::ListenerCount() const {
  if (closed) return 0;
  return static_cast<std::size_t>(
      std::count_if(slots.begin(), slots.end(), [](const std::unique_ptr<SlotBase>& slot) { return slot->connected; }));
}

void SignalState::Close() {
  closed = true;
  for (auto& slot : slots) slot->connected = false;
  hasDisconnected = true;
  if (emitDepth == 0) Compact();
}

void SignalState::EndEmit() {
  if (--emitDepth == 0 && hasDisconnected) Compact();
}

void SignalState::Compact() {
  std::vector<std::unique_ptr<SlotBase>> removed;
  auto kept = std::stable_partition(slots.begin(), slots.end(),
                                    [](const std::unique_ptr<SlotBase>& slot) { return slot->connected; });
  std::move(kept, slots.end(), std::back_inserter(removed));
  slots.erase(kept, slots.end());
  hasDisconnected = false;
  // `removed` is freed here, with the list already whole (see Disconnect).
}

}  // namespace engine::detail
