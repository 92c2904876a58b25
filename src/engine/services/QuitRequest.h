#pragma once
// The game asking to end itself (a quit button). The application polls it after every frame and
// then quits the way closing the window does, with the same save; phones, which do not let an app
// close itself, would send it to the background instead.

namespace engine {

class QuitRequest {
 public:
  static void Request();
  // Whether a request is waiting; Take also clears it.
  static bool Pending();
  static bool Take();
  static void Reset();
};

}  // namespace engine
