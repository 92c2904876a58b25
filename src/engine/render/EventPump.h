#pragma once
// Drains the window's event queue once a frame: feeds pointer and key events to Input and reports
// what the application must react to. Focus loss and going to the background are where a phone may
// kill the app without warning, so that is when the game saves. Without a window (headless) it
// does nothing.

#include <chrono>

namespace engine {

class Renderer;

struct PlatformEvents {
  bool quit = false;          // window closed, or the system is ending the app
  bool focusLost = false;     // also: about to go to the background
  bool focusGained = false;
  bool hidden = false;        // minimised, hidden, or in the background
  bool shown = false;         // restored or back in the foreground
  bool lowMemory = false;
  // Any event at all (input, expose, resize...): the window draws this frame even if the scene
  // would draw the same as last time, since the window system may have lost the picture.
  bool any = false;
};

class EventPump {
 public:
  static PlatformEvents Pump(const Renderer& renderer);
  // Waits until `until` for the window's next event, leaving it queued for Pump; true when one
  // came. Without a window it only sleeps, and is false.
  static bool WaitUntil(const Renderer& renderer, std::chrono::steady_clock::time_point until);
};

// The window's beat: frames on a fixed 60 per second grid, each one fixed step of game time. After
// a frame that drew, the loop sleeps to the next slot (an even beat for what moves). After one that
// drew nothing it waits for input instead, so a tap on a still screen is answered at once; but a
// frame may run at most one slot early (until then the loop sleeps blind), so a stream of events
// cannot speed the game up and timers keep real time. After a long stall it starts counting again
// rather than rushing through the missed frames.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kFrame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));

  explicit FramePacer(Clock::time_point start) : next(start) {}

  struct Pause {
    Clock::time_point sleepUntil;  // asleep until then, whatever happens
    Clock::time_point waitUntil;   // then awake for input until then (equal: no waiting)
  };
  // Called after each frame, at `now`; drew: the frame drew something.
  Pause After(Clock::time_point now, bool drew);

 private:
  Clock::time_point next;
};

}  // namespace engine
