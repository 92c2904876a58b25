#pragma once
// The running game: sets up the platform (data folder, store, log, clock, random, language,
// renderer), builds the scene, and runs frames in a window (at 60 per second for a player, as fast
// as it draws under a script) or headless. The driver runs in both: headless it calls the controls
// directly; in the window it pushes real mouse events into SDL's queue at the control's pixels, so
// they travel a player's path through the event pump, Input and the event system.

#include <cstdint>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DriverTarget.h"
#include "engine/render/Renderer.h"

namespace engine {
class Scene;
class Component;
}

namespace app {

class GameApplication : public DriverTarget {
 public:
  explicit GameApplication(const Options& options);
  ~GameApplication() override;

  // Window mode, or headless with the script/frames of the options. Returns the exit status.
  int Run();

  void RunFrame() override;
  void PressKey(const std::string& key) override;
  bool Tap(const std::string& path) override;
  bool Press(const std::string& path) override;
  bool Release(const std::string& path) override;
  void Click(double x, double y) override;
  bool Closed() const override { return closed; }
  nlohmann::json StateDump() override;
  nlohmann::json StateField(std::string_view path) override;
  bool Screenshot(const std::string& file) override;
  void Quit() override;

 private:
  bool Setup();
  int RunWindow();
  int RunHeadless();
  // One frame of the game itself: input, services, the scene, the clock.
  void StepGame();
  // The first frame starts the game and reads the save; a driver command before it (a tap on
  // "play", a quit that saves) would act on the defaults, so it runs that frame first.
  void EnsureStarted();
  // One window frame: events, the game, drawing. Closing the window quits (and saves).
  void WindowFrame();
  // The first window frame is on screen: the start-up's last "startup: ..." lines, then the sound
  // device, which was kept off the way to that frame.
  void AfterFirstFrame();
  // The first frame is drawn, not yet presented: its time and where its pictures came from.
  void FirstDrawn();
  // Pointer events at a window pixel, into SDL's queue as the window system would send them.
  void PushMouse(uint32_t type, engine::Vector2 windowPixel);
  // Start-up failure: one line on stderr and, for a player's window, a message box.
  void ReportStartupFailure(const std::string& message);
  // The control a driver NAME points at: the object itself when it takes the pointer, else the first
  // active control inside it.
  engine::Component* FindControl(const std::string& path) const;

  Options options;
  engine::Renderer renderer;
  std::unique_ptr<engine::Scene> scene;
  bool quitDone = false;
  bool closed = false;
  bool focused = true;
  long windowFrames = 0;
  long gameFrames = 0;
  // The key a driver's `key` pressed in the window, released after the next frame (0: none).
  int32_t pendingKeyUp = 0;
};

}  // namespace app
