#pragma once
// Delivers the results of the platform services on the main thread, at a frame boundary. The app
// calls Poll() once per frame, before the scene steps; a task posted for n frames runs on the n-th
// Poll after it was posted (never inside the Poll that is running, so a callback that posts again
// cannot loop within one frame). The desktop services simulate their asynchronous start-up by
// posting their completion a fixed number of frames ahead, which keeps every run deterministic.
// Post may be called from any thread; tasks only ever run inside Poll.

#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  // frames below 1 count as 1.
  static void Post(Task task, int frames = 1);
  // Runs every task that is due, in the order they were posted. Tasks that throw are reported in
  // the debug log; the others still run.
  static void Poll();
  static size_t Pending();
  // Drops every pending task (tests, and a new scene).
  static void Clear();
};

}  // namespace engine
