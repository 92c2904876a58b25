/*
 * Holds one flag that Request raises and Take reads and lowers, so requests repeated while it is
 * up merge into one and log once.
 */
#include "engine/services/QuitRequest.h"

#include "engine/Log.h"

namespace engine {

namespace {
bool& Flag() {
  static bool pending = false;
  return pending;
}
}  // namespace

void QuitRequest::Request() {
  if (!Flag()) Log::Info("quit requested by the game");
  Flag() = true;
}

bool QuitRequest::Pending() { return Flag(); }

bool QuitRequest::Take() {
  const bool pending = Flag();
  Flag() = false;
  return pending;
}

void QuitRequest::Reset() { Flag() = false; }

}  // namespace engine
