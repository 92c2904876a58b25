#pragma once
// What stops the game before it can be played: content it cannot do without, or a store it must not
// touch. The message names the file and the problem; the program shows it (stderr, and a message box
// in a window) and exits with status 2, having changed nothing.

#include <stdexcept>
#include <string>

namespace engine {

class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
