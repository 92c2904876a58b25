// Whole frames of a busy battle in the game's window: the game's update (at battle speed 1) and the
// window's frame (SceneRenderer::DrawIfChanged, as the game calls it), then Present, waiting until
// the frame is really drawn. 16.7 ms a frame is 60 frames per second. The window is the game's
// default 450 x 800; 720 x 1280 (a phone's pixels) is measured too, and a battle with no enemies:
// the fixed part of a frame (the map, the interface, the present).
//
// Counters a frame: driver calls and clip changes; opaque and blended, the pixels handed to the
// rasteriser per output pixel (the overdraw); kept, the share of frames whose unchanged start came
// from the renderer's kept copy (WINDOW_FRAME_KEEP=0 turns that off, to compare).
//
// Without a display (no DISPLAY or WAYLAND_DISPLAY), SDL's offscreen video driver stands in for the
// desktop: the window is an EGL surface and the renderer the same OpenGL one a desktop window gets,
// so the figure is the window's drawing cost on this machine (on Mesa without a GPU, llvmpipe;
// LP_NUM_THREADS caps its threads).

#include <algorithm>
#include <cstdlib>
#include <string>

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
  const int width = static_cast<int>(state.range(1)), height = width * 16 / 9;
  bench::HeadlessBattle game(11, {{"tutorialStepReached", 31}, {"HP", 1000000}});
  game.gm().InitGame();
  game.SpawnCrowd(count);

  engine::Renderer renderer;
  if (!renderer.OpenWindow("Ringwarden bench", width, height)) {
    state.SkipWithError("no window could be opened");
    return;
  }
  // The window opens fitted to the desktop; the figure is for the asked size whatever the desktop
  // (the offscreen driver's pretend display is smaller than a phone).
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SetWindowSize(window, width, height);
  SDL_Renderer* sdlRenderer = SDL_GetRenderer(window);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer, &info);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdlRenderer, &outW, &outH);
  state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + "/" + (info.name ? info.name : "?") + " " +
                 std::to_string(outW) + "x" + std::to_string(outH));
  const GlFinish finish = SDL_GL_GetCurrentContext() ? FinishFunction() : nullptr;
  // WINDOW_FRAME_KEEP=0 draws every frame whole (no kept start), to compare the two.
  if (const char* keep = std::getenv("WINDOW_FRAME_KEEP")) renderer.KeepUnchangedStart(std::atoi(keep) != 0);
  // Textures are rasterised on first use, outside the timing.
  engine::SceneRenderer::Draw(renderer);
  renderer.Present();
  // The window has been running: the renderer keeps what stays the same from frame to frame (the
  // start of a frame, after it held for some frames), so the figure is for the steady frames.
  // WINDOW_FRAME_SHOT=prefix keeps the last of these frames (the same battle every run) as
  // prefix-ENEMIES-WIDTH.png, to compare the window's picture across renderer changes.
  const char* shot = std::getenv("WINDOW_FRAME_SHOT");
  for (int i = 0; i < 40; ++i) {
    game.Frame();
    if (!engine::SceneRenderer::DrawIfChanged(renderer, shot && i == 39)) continue;
    if (shot && i == 39)
      renderer.SavePNG(std::string(shot) + "-" + std::to_string(count) + "-" + std::to_string(width) + ".png");
    renderer.Present();
  }
  if (finish) finish();
  const long drawnBefore = renderer.FramesDrawn();
  const engine::Renderer::DrawCounts countsBefore = renderer.Counts();
  for (auto _ : state) {
    game.Frame();
    if (engine::SceneRenderer::DrawIfChanged(renderer, false)) renderer.Present();
    if (finish) finish();
  }
  // A crowd moves every frame, so every frame is drawn; fewer would mean the figure measures idle frames.
  state.counters["drawn"] = static_cast<double>(renderer.FramesDrawn() - drawnBefore) / static_cast<double>(state.iterations());
  // What the driver is handed a frame: each call and each clip change costs the software rasteriser.
  const engine::Renderer::DrawCounts counts = renderer.Counts();
  const auto perFrame = [&](long n) { return static_cast<double>(n) / static_cast<double>(state.iterations()); };
  state.counters["calls"] = perFrame(counts.drawCalls - countsBefore.drawCalls);
  state.counters["clips"] = perFrame(counts.clipChanges - countsBefore.clipChanges);
  // Pixels handed to the rasteriser a frame, per pixel of the output: the overdraw.
  const double outPixels = static_cast<double>(std::max(1, outW * outH));
  state.counters["opaque"] = (counts.opaquePixels - countsBefore.opaquePixels) / static_cast<double>(state.iterations()) / outPixels;
  state.counters["blended"] = (counts.blendedPixels - countsBefore.blendedPixels) / static_cast<double>(state.iterations()) / outPixels;
  // Frames whose unchanged start (the clear, the map) came from the kept copy, and copies taken.
  state.counters["kept"] = perFrame(counts.keptStarts - countsBefore.keptStarts);
  state.counters["captures"] = perFrame(counts.startCaptures - countsBefore.startCaptures);
  state.counters["enemies"] = static_cast<double>(game.gm().enemyList.size());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  renderer.Close();
}

// Args: enemies, window width. WINDOW_FRAME_ITERATIONS=N runs exactly N frames, so that two runs
// under callgrind (N and a larger N) give the instructions of one frame by difference, a figure the
// noise of a shared machine does not move.
const auto* const registered = [] {
  auto* bench = benchmark::RegisterBenchmark("BM_WindowBattleFrame", BM_WindowBattleFrame)
                    ->ArgNames({"enemies", "width"})
                    ->Args({0, 450})
                    ->Args({300, 450})
                    ->Args({1000, 450})
                    ->Args({1000, 720})
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
  if (const char* frames = std::getenv("WINDOW_FRAME_ITERATIONS")) bench->Iterations(std::max(1, std::atoi(frames)));
  return bench;
}();

}  // namespace
