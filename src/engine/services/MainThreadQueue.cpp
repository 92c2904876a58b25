#include "engine/services/MainThreadQueue.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

struct Entry {
  uint64_t due;  // the Poll number it runs on
  uint64_t seq;  // post order, for ties
  MainThreadQueue::Task task;
};

struct QueueState {
  std::mutex mutex;
  std::vector<Entry> entries;
  // The due tasks of the last Poll, kept empty between polls so a Poll allocates nothing once its
  // lists have room (a nested Poll, from a task, finds it taken and makes its own).
  std::vector<Entry> spare;
  uint64_t polls = 0;
  uint64_t nextSeq = 0;
};

QueueState& State() {
  static QueueState state;
  return state;
}

}  // namespace

void MainThreadQueue::Post(Task task, int frames) {
  if (!task) return;
  QueueState& s = State();
  std::lock_guard lock(s.mutex);
  uint64_t due = s.polls + static_cast<uint64_t>(std::max(frames, 1));
  s.entries.push_back({due, s.nextSeq++, std::move(task)});
}

void MainThreadQueue::Poll() {
  QueueState& s = State();
  std::vector<Entry> ready;
  {
    std::lock_guard lock(s.mutex);
    uint64_t now = ++s.polls;
    // Nothing due (most frames): no work, no list.
    if (std::none_of(s.entries.begin(), s.entries.end(), [now](const Entry& e) { return e.due <= now; })) return;
    ready.swap(s.spare);
    // Moves the due entries out in post order; stable_partition would take a buffer from the heap.
    auto kept = s.entries.begin();
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
      if (it->due <= now)
        ready.push_back(std::move(*it));
      else if (kept != it)
        *kept++ = std::move(*it);
      else
        ++kept;
    }
    s.entries.erase(kept, s.entries.end());
  }
  std::sort(ready.begin(), ready.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
  // Run outside the lock: a task may post more work.
  for (Entry& e : ready) {
    try {
      e.task();
    } catch (const std::exception& ex) {
      Log::Error("MainThreadQueue: a service callback failed: {}", ex.what());
    } catch (...) {
      Log::Error("MainThreadQueue: a service callback failed");
    }
  }
  ready.clear();
  std::lock_guard lock(s.mutex);
  if (s.spare.capacity() < ready.capacity()) s.spare.swap(ready);
}

size_t MainThreadQueue::Pending() {
  QueueState& s = State();
  std::lock_guard lock(s.mutex);
  return s.entries.size();
}

void MainThreadQueue::Clear() {
  QueueState& s = State();
  std::vector<Entry> dropped;
  {
    std::lock_guard lock(s.mutex);
    dropped.swap(s.entries);
  }
  // dropped is destroyed here, outside the lock, in case a task's captures post on destruction.
}

}  // namespace engine
