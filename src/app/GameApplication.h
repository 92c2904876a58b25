#pragma once
// The running game: sets up the platform (data folder, store, log, clock, random, language,
// renderer), builds the scene, and runs frames in a window at 60 per second or headless under the
// driver.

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
  nlohmann::json StateDump() override;
  bool Screenshot(const std::string& file) override;
  void Quit() override;

 private:
  bool Setup();
  int RunWindow();
  int RunHeadless();
  // The control a driver NAME points at: the object itself when it takes the pointer, else the first
  // active control inside it.
  engine::Component* FindControl(const std::string& path) const;

  Options options;
  engine::Renderer renderer;
  std::unique_ptr<engine::Scene> scene;
  bool quitDone = false;
};

}  // namespace app
