#include "app/GameApplication.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/StartupTimes.h"
#include "engine/Clock.h"
#include "engine/DataFolderLock.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/StartupError.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/EventPump.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/QuitRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/scene/GameScene.h"

namespace app {

namespace {
// The SDL key for a driver key name ("Space", "A".."Z", "0".."9"); SDLK_UNKNOWN for others.
SDL_Keycode KeycodeFor(const std::string& key) {
  if (key == "Space") return SDLK_SPACE;
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return SDLK_a + (key[0] - 'A');
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return SDLK_a + (key[0] - 'a');
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return SDLK_0 + (key[0] - '0');
  return SDLK_UNKNOWN;
}

void PushKey(uint32_t type, SDL_Keycode key, uint32_t windowId) {
  SDL_Event event{};
  event.type = type;
  event.key.windowID = windowId;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&event);
}

// A write the store refused ends the session with a message, as a refused start does: playing on
// would lose everything from here on without the player knowing.
void StopIfTheStoreRefusedAWrite() {
  const std::string failure = engine::Prefs::WriteFailure();
  if (!failure.empty())
    throw engine::StartupError(failure + "; the game stopped and saved nothing more (what was saved before is kept)");
}
}  // namespace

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
  engine::Log::SetVerbose(options.verbose);
  // One game per data folder, taken before anything in it is opened: a second copy changes
  // nothing, not even the log.
  engine::DataFolderLock::Hold(options.dataDir, "is in use by another copy of the game, which is already running");
  engine::Log::SetFile((fs::path(options.dataDir) / "debug.log").string());
  engine::Log::Info("ringwarden {} starting, data folder {}", RINGWARDEN_VERSION, options.dataDir);
  StartupTimes::Phase("program, command line, data folder and log");
  engine::Prefs::Open((fs::path(options.dataDir) / "prefs.sqlite").string());
  engine::AnalyticsService::SetDataFolder(options.dataDir);
  StartupTimes::Phase("store open");

  // Scripted runs (headless or in the window) use the settable clock and a fixed seed, so a
  // script's real time is its frames and a run repeats exactly; a player's window follows the
  // system clock unless --utc sets it.
  const bool scripted = options.headless || !options.scriptPath.empty();
  if (options.utc) {
    engine::Clock::SetUtc(*options.utc);
  } else if (scripted) {
    engine::Clock::SetUtc(std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
  } else {
    engine::Clock::UseSystemClock();
  }
  uint64_t seed = options.seed ? *options.seed
                               : (scripted ? 1u
                                           : static_cast<uint64_t>(
                                                 std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::InitState(seed);
  if (!options.lang.empty()) engine::Localization::SetDeviceLanguageOverride(options.lang);
  engine::Resources::SetRoot(engine::Resources::DefaultRoot());
  engine::Localization::LoadFromResources();
  engine::Time::Reset();
  engine::Input::Reset();
  engine::Input::SetDeveloperKeys(options.headless || options.dev);
  engine::EventSystem::Reset();
  StartupTimes::Phase("localisation and input");
  // A window opens the sound device after its first frame (see AfterFirstFrame); headless is silent.
  if (options.headless) engine::Audio::Init(true);
  else engine::Audio::InitDeferred();

  // Rasterised sprites are kept in the data folder, so later starts read them back instead.
  engine::TextureCache::SetDiskFolder((fs::path(options.dataDir) / "cache" / "sprites").string());
  bool rendering = options.headless ? renderer.OpenOffscreen()
                                    : renderer.OpenWindow("Ringwarden", options.windowWidth, options.windowHeight);
  if (!rendering) {
    ReportStartupFailure(std::string("cannot open ") + (options.headless ? "the off-screen renderer" : "a window") +
                         ": " + SDL_GetError());
    return false;
  }
  StartupTimes::Phase(options.headless ? "off-screen renderer" : "window and renderer");

  scene = std::make_unique<engine::Scene>();
  GameScene::Build(*scene);
  StartupTimes::Phase("scene built");
  scene->Begin();
  StartupTimes::Phase("scene begun");
  return true;
}

int GameApplication::Run() {
  try {
    if (!Setup()) return 2;
    const int status = options.headless ? RunHeadless() : RunWindow();
    StopIfTheStoreRefusedAWrite();  // the quit's own save
    return status;
  } catch (const engine::StartupError& error) {
    // Nothing was saved: the game quits only through Quit, which this path never reaches.
    ReportStartupFailure(error.what());
    return 2;
  }
}

void GameApplication::ReportStartupFailure(const std::string& message) {
  engine::Log::Info("start-up stopped: {}", message);
  std::cerr << "ringwarden: " << message << std::endl;
  // A player's window shows it too; no box without a real display, nor under a script, where no
  // one is there to close it and it would hang the run.
  if (options.headless || !options.scriptPath.empty()) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, windowFrames > 0 ? "Ringwarden stopped" : "Ringwarden cannot start",
                           message.c_str(), nullptr);
}

void GameApplication::StepGame() {
  // This frame's input first (window events or the driver's injected taps and keys), then the
  // platform services' answers, then the frame itself.
  ++gameFrames;
  engine::Input::BeginFrame();
  engine::MainThreadQueue::Poll();
  engine::Audio::Poll();
  engine::EventSystem::Process();
  scene->Step(engine::Time::kFrameStep);
  // The clock moves with the frames' real time (a no-op on the system clock).
  engine::Clock::Advance(engine::Time::kFrameStep);
  // The game's own quit button ends the run as closing the window does.
  if (engine::QuitRequest::Take()) {
    closed = true;
    Quit();
  }
  StopIfTheStoreRefusedAWrite();
  if (gameFrames == 1) StartupTimes::Phase("first game frame (the game's own start-up)");
}

void GameApplication::EnsureStarted() {
  if (gameFrames == 0 && scene) StepGame();
}

void GameApplication::RunFrame() {
  if (options.headless) StepGame();
  else WindowFrame();
}

void GameApplication::WindowFrame() {
  if (closed) return;
  engine::PlatformEvents ev = engine::EventPump::Pump(renderer);
  // The window system shows, hides and focuses the window while it is created. Until the first
  // frame has run the game's start-up (which reads the save), those are not the player leaving:
  // a pause then would save the defaults over the player's progress.
  if (windowFrames > 0) {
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
  }
  if (ev.quit) {
    closed = true;
    Quit();
    return;
  }
  StepGame();
  if (pendingKeyUp != 0) {
    PushKey(SDL_KEYUP, static_cast<SDL_Keycode>(pendingKeyUp), renderer.WindowId());
    pendingKeyUp = 0;
  }
  // An unchanged screen is neither rasterised nor presented: at home with nothing moving the
  // window costs only the game's step.
  if (engine::SceneRenderer::DrawIfChanged(renderer, ev.any || windowFrames == 0)) {
    if (windowFrames == 0) FirstDrawn();
    renderer.Present();
  }
  if (++windowFrames == 1) AfterFirstFrame();
}

void GameApplication::FirstDrawn() {
  const engine::TextureCache::Stats& pictures = engine::TextureCache::GetStats();
  StartupTimes::Phase("first draw",
                      fmt::format("pictures {:.1f} ms: {} SVG rasterised in {:.1f} ms, {} read back from the data "
                                  "folder in {:.1f} ms, {} from the build's sprite-cache in {:.1f} ms, {} PNG decoded "
                                  "in {:.1f} ms, uploads {:.1f} ms",
                                  pictures.rasteriseMs + pictures.diskMs + pictures.seedMs + pictures.decodeMs +
                                      pictures.uploadMs,
                                  pictures.rasterised, pictures.rasteriseMs, pictures.fromDisk, pictures.diskMs,
                                  pictures.fromSeed, pictures.seedMs, pictures.decoded, pictures.decodeMs,
                                  pictures.uploadMs));
}

void GameApplication::AfterFirstFrame() {
  engine::Log::Info("window: first frame shown");
  // The first present is the GL driver's first swap (its shaders are compiled at the first draw).
  StartupTimes::Phase("first present");
  StartupTimes::FirstFrameShown();
  // On its own thread: the game goes on while a sound server answers (StepGame's Poll finishes it).
  engine::Audio::OpenDeferred();
}

int GameApplication::RunHeadless() {
  if (!options.scriptPath.empty()) return RunScriptSource(*this, options.scriptPath, std::cout, std::cerr);
  for (long i = 0; i < options.frames.value_or(0) && !closed; ++i) StepGame();
  Quit();
  return 0;
}

int GameApplication::RunWindow() {
  // Under a script the frames run as fast as they draw: the script's time is its frames.
  if (!options.scriptPath.empty()) return RunScriptSource(*this, options.scriptPath, std::cout, std::cerr);
  using clock = std::chrono::steady_clock;
  // 60 frames a second; a frame that drew nothing waits for input rather than sleeping blind.
  engine::FramePacer pacer(clock::now());
  while (!closed) {
    const long drawnBefore = renderer.FramesDrawn();
    WindowFrame();
    const engine::FramePacer::Pause pause = pacer.After(clock::now(), renderer.FramesDrawn() != drawnBefore);
    std::this_thread::sleep_until(pause.sleepUntil);
    engine::EventPump::WaitUntil(renderer, pause.waitUntil);
  }
  return 0;
}


// In the window a real key press: down now, up after the next frame, as a quick keystroke.
void GameApplication::PressKey(const std::string& key) {
  EnsureStarted();
  const SDL_Keycode code = KeycodeFor(key);
  if (options.headless || code == SDLK_UNKNOWN) {
    engine::Input::InjectKey(key);
    return;
  }
  PushKey(SDL_KEYDOWN, code, renderer.WindowId());
  pendingKeyUp = code;
}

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
// A player scrolls a list before tapping a row below its fold; the driver does the same for every
// scrolling view around the control, innermost first, so the click lands on what it names.
void ScrollIntoView(engine::Component* control) {
  auto* rt = engine::RectTransform::Of(control->gameObject());
  if (!rt) return;
  for (engine::GameObject* o = control->gameObject()->parent(); o; o = o->parent())
    if (auto* scroll = o->GetComponent<engine::ScrollRect>()) scroll->ScrollToShow(rt->ScreenRect());
}

engine::Vector2 CentreOf(engine::Component* control) {
  if (auto* rt = engine::RectTransform::Of(control->gameObject())) {
    engine::Rect r = rt->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  return {360, 640};
}
}  // namespace

void GameApplication::PushMouse(uint32_t type, engine::Vector2 at) {
  SDL_Event event{};
  event.type = type;
  const auto x = static_cast<Sint32>(std::lround(at.x)), y = static_cast<Sint32>(std::lround(at.y));
  if (type == SDL_MOUSEMOTION) {
    event.motion.windowID = renderer.WindowId();
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.windowID = renderer.WindowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  // Pushed events pass SDL's event watches like the window system's own, so the renderer maps
  // them to the logical canvas exactly as it maps a player's clicks.
  if (SDL_PushEvent(&event) < 0) engine::Log::Warning("driver: cannot queue a mouse event: {}", SDL_GetError());
}

// Headless, taps go straight to the control (not through what is drawn on top), but a control that
// is not interactable, or sits under a locked or fading view, ignores them as it would a finger. In
// the window they are real clicks at the control's centre, delivered by the next frame.
bool GameApplication::Tap(const std::string& path) {
  EnsureStarted();
  engine::Component* control = FindControl(path);
  if (!control) return false;
  if (!options.headless) {
    ScrollIntoView(control);
    const engine::Vector2 pixel = renderer.LogicalToWindow(CentreOf(control));
    PushMouse(SDL_MOUSEMOTION, pixel);
    PushMouse(SDL_MOUSEBUTTONDOWN, pixel);
    PushMouse(SDL_MOUSEBUTTONUP, pixel);
    WindowFrame();
    return true;
  }
  const engine::Vector2 at = CentreOf(control);
  auto* handler = dynamic_cast<engine::PointerHandler*>(control);
  if (!handler->AcceptsPointer()) return true;
  handler->OnPointerDown(at);
  handler->OnPointerUp(at);
  if (handler->AcceptsPointer()) handler->OnPointerClick();
  return true;
}

bool GameApplication::Press(const std::string& path) {
  EnsureStarted();
  engine::Component* control = FindControl(path);
  if (!control) return false;
  if (!options.headless) {
    ScrollIntoView(control);
    const engine::Vector2 pixel = renderer.LogicalToWindow(CentreOf(control));
    PushMouse(SDL_MOUSEMOTION, pixel);
    PushMouse(SDL_MOUSEBUTTONDOWN, pixel);
    WindowFrame();
    return true;
  }
  auto* handler = dynamic_cast<engine::PointerHandler*>(control);
  if (handler->AcceptsPointer()) handler->OnPointerDown(CentreOf(control));
  return true;
}

bool GameApplication::Release(const std::string& path) {
  EnsureStarted();
  engine::Component* control = FindControl(path);
  if (!control) return false;
  if (!options.headless) {
    const engine::Vector2 pixel = renderer.LogicalToWindow(CentreOf(control));
    PushMouse(SDL_MOUSEMOTION, pixel);
    PushMouse(SDL_MOUSEBUTTONUP, pixel);
    WindowFrame();
    return true;
  }
  dynamic_cast<engine::PointerHandler*>(control)->OnPointerUp(CentreOf(control));
  return true;
}

// Window pixels in the window; headless, the canvas is the screen, so its pixels are logical px.
// Either way the click is hit-tested against what is drawn there, in the frame it runs.
void GameApplication::Click(double x, double y) {
  EnsureStarted();
  const engine::Vector2 at{static_cast<float>(x), static_cast<float>(y)};
  if (!options.headless) {
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    WindowFrame();
    return;
  }
  engine::Input::InjectPointerMove(at);
  engine::Input::InjectPointerDown(at);
  engine::Input::InjectPointerUp(at);
  StepGame();
}

nlohmann::json GameApplication::StateDump() {
  EnsureStarted();
  return GameScene::StateDump(*scene);
}

nlohmann::json GameApplication::StateField(std::string_view path) {
  EnsureStarted();
  return GameScene::StateDump(*scene, path.substr(0, path.find('.')));
}

bool GameApplication::Screenshot(const std::string& file) {
  EnsureStarted();
  engine::SceneRenderer::Draw(renderer);
  if (!renderer.SavePNG(file)) {
    std::cerr << "screenshot: cannot write " << file << std::endl;
    return false;
  }
  return true;
}

void GameApplication::Quit() {
  if (quitDone) return;
  EnsureStarted();
  quitDone = true;
  scene->SendApplicationQuit();
  engine::Log::Info("quit");
}

}  // namespace app
