/*
 * Turns queued SDL events into Input calls plus one set of flags per frame, and times the rest
 * between frames. Pump empties the queue, WaitUntil blocks until something enters it, and After
 * works out how long to sleep and wait. The pacer's next slot is the one piece of state kept here
 * between calls.
 */
#include "engine/render/EventPump.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

PlatformEvents EventPump::Pump(const Renderer& renderer) {
  PlatformEvents result;
  if (renderer.IsOffscreen() || !SDL_WasInit(SDL_INIT_EVENTS)) return result;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    result.any = true;
    // Input gets each event before the switch, including kinds the switch ignores. Flags only
    // accumulate, so hidden and shown can both be set after one call.
    Input::HandleSdlEvent(event);
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        result.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        result.focusLost = true;
        break;
      case SDL_APP_DIDENTERBACKGROUND:
        result.hidden = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        result.shown = true;
        result.focusGained = true;
        break;
      case SDL_APP_LOWMEMORY:
        result.lowMemory = true;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: result.focusLost = true; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: result.focusGained = true; break;
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_MINIMIZED: result.hidden = true; break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED: result.shown = true; break;
          case SDL_WINDOWEVENT_CLOSE: result.quit = true; break;
          default: break;
        }
        break;
      default:
        break;
    }
  }
  return result;
}

bool EventPump::WaitUntil(const Renderer& renderer, std::chrono::steady_clock::time_point until) {
  using clock = std::chrono::steady_clock;
  const auto now = clock::now();
  if (now >= until) return false;
  if (renderer.IsOffscreen() || !SDL_WasInit(SDL_INIT_EVENTS)) {
    std::this_thread::sleep_until(until);
    return false;
  }
  // Rounded up to whole milliseconds: one wake-up a frame, the frame at most a millisecond late
  // (the beat's grid does not move). A null event only looks: it stays queued for the next Pump.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) == 1;
}

FramePacer::Pause FramePacer::After(Clock::time_point now, bool drew) {
  next += kFrame;
  if (next <= now) {
    // Up to five slots (about 83 ms) behind, the grid stays and frames run without pause until
    // they catch up; further behind, it restarts at now.
    if (now - next > kFrame * 5) next = now;
    return {now, now};
  }
  if (drew) return {next, next};
  // With next at 100 ms and now at 90, this sleeps not at all and waits for input until 100.
  return {std::max(now, next - kFrame), next};
}

}  // namespace engine
