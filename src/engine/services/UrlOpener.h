#pragma once
// Opens a web address in the system's browser. Only a game with a real window asks the desktop to
// open it (headless runs and tests must never start a browser); every request is recorded so tests
// and scripted runs can see what would have opened.

#include <string>

namespace engine {

class UrlOpener {
 public:
  // Returns whether the request was accepted (a non-empty address). Launching the browser can still
  // fail; that is reported in the debug log.
  static bool Open(const std::string& url);
  static const std::string& LastUrl();
  static int OpenCount();
  static void Reset();
};

}  // namespace engine
