#include "app/GameApplication.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/EventPump.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/GameScene.h"

namespace app {

int RunGame(const Options& options) {
  GameApplication game(options);
  return game.Run();
}

GameApplication::GameApplication(const Options& opts) : options(opts) {}

GameApplication::~GameApplication() {
  scene.reset();
  renderer.Close();
  engine::Audio::Shutdown();
  engine::Prefs::Close();
}

bool GameApplication::Setup() {
  namespace fs = std::filesystem;
  engine::Log::SetFile((fs::path(options.dataDir) / "debug.log").string());
  engine::Log::Info("ringwarden {} starting, data folder {}", RINGWARDEN_VERSION, options.dataDir);
  engine::Prefs::Open((fs::path(options.dataDir) / "prefs.sqlite").string());
  engine::AnalyticsService::SetDataFolder(options.dataDir);

  // Headless runs always use the settable clock, so a script's real time is its frames and a run
  // repeats exactly; a window follows the system clock unless --utc sets it.
  if (options.utc) {
    engine::Clock::SetUtc(*options.utc);
  } else if (options.headless) {
    engine::Clock::SetUtc(std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
  } else {
    engine::Clock::UseSystemClock();
  }
  uint64_t seed = options.seed ? *options.seed
                               : (options.headless ? 1u
                                                   : static_cast<uint64_t>(
                                                         std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::InitState(seed);
  if (!options.lang.empty()) engine::Localization::SetDeviceLanguageOverride(options.lang);
  engine::Resources::SetRoot(engine::Resources::DefaultRoot());
  engine::Localization::LoadFromResources();
  engine::Time::Reset();
  engine::Input::Reset();
  engine::EventSystem::Reset();
  engine::Audio::Init(options.headless);

  bool rendering = options.headless ? renderer.OpenOffscreen()
                                    : renderer.OpenWindow("Ringwarden", 450, 800);
  if (!rendering) {
    std::cerr << "ringwarden: cannot open " << (options.headless ? "the off-screen renderer" : "a window") << ": "
              << SDL_GetError() << std::endl;
    return false;
  }

  scene = std::make_unique<engine::Scene>();
  GameScene::Build(*scene);
  scene->Begin();
  return true;
}

int GameApplication::Run() {
  if (!Setup()) return 2;
  return options.headless ? RunHeadless() : RunWindow();
}

void GameApplication::RunFrame() {
  // This frame's input first (window events or the driver's injected taps and keys), then the
  // platform services' answers, then the frame itself.
  engine::Input::BeginFrame();
  engine::MainThreadQueue::Poll();
  engine::EventSystem::Process();
  scene->Step(engine::Time::kFrameStep);
  // The clock moves with the frames' real time (a no-op on the system clock).
  engine::Clock::Advance(engine::Time::kFrameStep);
}

int GameApplication::RunHeadless() {
  if (!options.scriptPath.empty()) return RunScriptSource(*this, options.scriptPath, std::cout, std::cerr);
  for (long i = 0; i < options.frames.value_or(0); ++i) RunFrame();
  Quit();
  return 0;
}

int GameApplication::RunWindow() {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  const auto frame = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  bool focused = true;
  while (true) {
    engine::PlatformEvents ev = engine::EventPump::Pump(renderer);
    if (ev.focusLost && focused) {
      focused = false;
      scene->SendApplicationFocus(false);
    }
    if (ev.focusGained && !focused) {
      focused = true;
      scene->SendApplicationFocus(true);
    }
    if (ev.hidden) scene->SendApplicationPause(true);
    if (ev.shown) scene->SendApplicationPause(false);
    if (ev.quit) break;
    RunFrame();
    engine::SceneRenderer::Draw(renderer);
    renderer.Present();
    // Pace to 60 frames per second; after a long stall, start counting again rather than rushing.
    next += frame;
    auto now = clock::now();
    if (next > now) {
      std::this_thread::sleep_for(next - now);
    } else if (now - next > frame * 5) {
      next = now;
    }
  }
  Quit();
  return 0;
}

void GameApplication::PressKey(const std::string& key) { engine::Input::InjectKey(key); }

engine::Component* GameApplication::FindControl(const std::string& path) const {
  engine::GameObject* object = scene->FindPath(path);
  if (!object) return nullptr;
  auto isControl = [](engine::GameObject* o) -> engine::Component* {
    for (auto& c : o->allComponents())
      if (dynamic_cast<engine::PointerHandler*>(c.get()) && c->enabled()) return c.get();
    return nullptr;
  };
  if (engine::Component* c = isControl(object)) return c;
  // Depth first, active objects only, like the scene's own search.
  std::function<engine::Component*(engine::GameObject*)> search = [&](engine::GameObject* o) -> engine::Component* {
    for (engine::Transform* child : o->transform()->children()) {
      engine::GameObject* g = child->gameObject();
      if (!g->activeSelf()) continue;
      if (engine::Component* c = isControl(g)) return c;
      if (engine::Component* c = search(g)) return c;
    }
    return nullptr;
  };
  return search(object);
}

namespace {
engine::Vector2 CentreOf(engine::Component* control) {
  if (auto* rt = engine::RectTransform::Of(control->gameObject())) {
    engine::Rect r = rt->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  return {360, 640};
}
}  // namespace

// Taps go straight to the control (not through what is drawn on top), but a control that is not
// interactable, or sits under a locked or fading view, ignores them as it would a finger.
bool GameApplication::Tap(const std::string& path) {
  engine::Component* control = FindControl(path);
  if (!control) return false;
  auto* handler = dynamic_cast<engine::PointerHandler*>(control);
  engine::Vector2 at = CentreOf(control);
  if (!handler->AcceptsPointer()) return true;
  handler->OnPointerDown(at);
  handler->OnPointerUp(at);
  if (handler->AcceptsPointer()) handler->OnPointerClick();
  return true;
}

bool GameApplication::Press(const std::string& path) {
  engine::Component* control = FindControl(path);
  if (!control) return false;
  auto* handler = dynamic_cast<engine::PointerHandler*>(control);
  if (handler->AcceptsPointer()) handler->OnPointerDown(CentreOf(control));
  return true;
}

bool GameApplication::Release(const std::string& path) {
  engine::Component* control = FindControl(path);
  if (!control) return false;
  dynamic_cast<engine::PointerHandler*>(control)->OnPointerUp(CentreOf(control));
  return true;
}

nlohmann::json GameApplication::StateDump() { return GameScene::StateDump(*scene); }

bool GameApplication::Screenshot(const std::string& file) {
  engine::SceneRenderer::Draw(renderer);
  if (!renderer.SavePNG(file)) {
    std::cerr << "screenshot: cannot write " << file << std::endl;
    return false;
  }
  return true;
}

void GameApplication::Quit() {
  if (quitDone) return;
  quitDone = true;
  scene->SendApplicationQuit();
  engine::Log::Info("quit");
}

}  // namespace app
