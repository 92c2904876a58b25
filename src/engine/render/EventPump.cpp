#include "engine/render/EventPump.h"

#include <SDL.h>

#include "engine/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

PlatformEvents EventPump::Pump(const Renderer& renderer) {
  PlatformEvents result;
  if (renderer.IsOffscreen() || !SDL_WasInit(SDL_INIT_EVENTS)) return result;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    result.any = true;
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

}  // namespace engine
