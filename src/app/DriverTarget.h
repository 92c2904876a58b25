#pragma once
// What the driver needs of the running game, headless or in the window. The game application implements it; tests
// implement it with a recording double.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

class DriverTarget {
 public:
  virtual ~DriverTarget() = default;

  // Runs one frame: 1/60 s of real time, scaled by the time scale for the simulation.
  virtual void RunFrame() = 0;
  // Presses developer key K ("Space", "R", "G", ...) during the next frame only.
  virtual void PressKey(const std::string& key) = 0;
  // Pointer down, up and click on the active control named by path ("A/B" = B somewhere under A).
  // False when no active object matches.
  virtual bool Tap(const std::string& path) = 0;
  virtual bool Press(const std::string& path) = 0;
  virtual bool Release(const std::string& path) = 0;
  // A pointer press and release at pixel (x, y): window pixels in a window, canvas pixels headless.
  virtual void Click(double x, double y) = 0;
  // True once the player closed the window (the game has then quit and saved): the script stops.
  virtual bool Closed() const { return false; }
  // The state dump of the game (a JSON object).
  virtual nlohmann::json StateDump() = 0;
  // A dump holding at least the field at the dotted path, if the game has it: `until` and `expect`
  // ask every frame, and need not pay for the whole dump.
  virtual nlohmann::json StateField(std::string_view /*path*/) { return StateDump(); }
  // Renders the current frame to a PNG; false (with a message on stderr) when it cannot be written.
  virtual bool Screenshot(const std::string& file) = 0;
  // The application's quit: saves everything.
  virtual void Quit() = 0;
};

}  // namespace app
