/*
 * Records each non-empty address in a shared state, then hands it to SDL if a real window can
 * exist, or only logs it.
 */
#include "engine/services/UrlOpener.h"

#include <cstring>

#include <SDL.h>

#include "engine/Log.h"

namespace engine {

namespace {

struct OpenerState {
  std::string last;
  int count = 0;
};

OpenerState& State() {
  static OpenerState state;
  return state;
}

// A window on a real display: the dummy and off-screen drivers belong to tests and headless runs.
bool HasRealWindow() {
  // Without the video subsystem there is no driver to ask about.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

bool UrlOpener::Open(const std::string& url) {
  if (url.empty()) {
    Log::Warning("UrlOpener: no address to open");
    return false;
  }
  OpenerState& s = State();
  // Recorded before the window test, so headless runs count too; an empty address changes neither
  // field.
  s.last = url;
  ++s.count;
  if (!HasRealWindow()) {
    Log::Info("UrlOpener: would open {}", url);
    return true;
  }
  // SDL_OpenURL returns 0 on success; a failure is logged, yet the request stays counted.
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("UrlOpener: cannot open {}: {}", url, SDL_GetError());
  return true;
}

const std::string& UrlOpener::LastUrl() {
  return State().last;
}

int UrlOpener::OpenCount() {
  return State().count;
}

void UrlOpener::Reset() {
  State() = OpenerState{};
}

}  // namespace engine
