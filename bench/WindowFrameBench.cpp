// Whole frames of a busy battle in the game's window: the game's update (at battle speed 1) and the
// drawing through the window's renderer, then Present, waiting until the frame is really drawn.
// 16.7 ms a frame is 60 frames per second.
//
// Without a display (no DISPLAY or WAYLAND_DISPLAY), SDL's offscreen video driver stands in for the
// desktop: the window is an EGL surface and the renderer the same OpenGL one a desktop window gets,
// so the figure is the window's drawing cost on this machine (on Mesa without a GPU, llvmpipe;
// LP_NUM_THREADS caps its threads).

#include <cstdlib>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "HeadlessBattle.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

namespace {

// Present may return before the frame is rasterised; glFinish waits for it. Looked up per window:
// the GL driver is unloaded with the last window and may come back elsewhere.
using GlFinish = void (*)();
GlFinish FinishFunction() { return reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish")); }

void BM_WindowBattleFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int count = static_cast<int>(state.range(0));
  bench::HeadlessBattle game(11, {{"tutorialStepReached", 31}, {"HP", 1000000}});
  game.gm().InitGame();
  game.SpawnCrowd(count);

  engine::Renderer renderer;
  if (!renderer.OpenWindow("Ringwarden bench", engine::Renderer::kWidth, engine::Renderer::kHeight)) {
    state.SkipWithError("no window could be opened");
    return;
  }
  // The window opens fitted to the desktop; the figure is for a phone's 720 x 1280 pixels whatever
  // the desktop (the offscreen driver's pretend display is smaller than that).
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SetWindowSize(window, engine::Renderer::kWidth, engine::Renderer::kHeight);
  SDL_Renderer* sdlRenderer = SDL_GetRenderer(window);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer, &info);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdlRenderer, &outW, &outH);
  state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + "/" + (info.name ? info.name : "?") + " " +
                 std::to_string(outW) + "x" + std::to_string(outH));
  const GlFinish finish = SDL_GL_GetCurrentContext() ? FinishFunction() : nullptr;
  // Textures are rasterised on first use, outside the timing.
  engine::SceneRenderer::Draw(renderer);
  renderer.Present();
  for (auto _ : state) {
    game.Frame();
    engine::SceneRenderer::Draw(renderer);
    renderer.Present();
    if (finish) finish();
  }
  state.counters["enemies"] = static_cast<double>(game.gm().enemyList.size());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  renderer.Close();
}

}  // namespace

BENCHMARK(BM_WindowBattleFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
