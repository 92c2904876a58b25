// The cost of drawing one busy battle frame with the software renderer (the headless screenshot
// path): the battlefield, N enemies with their health bars, damage numbers and pickups, and the
// battle screen over them.

#include <benchmark/benchmark.h>

#include "HeadlessBattle.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/InterfaceWalk.h"

namespace {

void BM_DrawBattleFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::HeadlessBattle game(11, {{"tutorialStepReached", 31}, {"HP", 400}});
  game.gm().InitGame();
  game.SpawnCrowd(count);

  engine::Renderer renderer;
  if (!renderer.OpenOffscreen()) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  engine::SceneRenderer::Draw(renderer);  // textures rasterised once, outside the timing
  for (auto _ : state) engine::SceneRenderer::Draw(renderer);
  state.counters["enemies"] = static_cast<double>(game.gm().enemyList.size());
  renderer.Close();
}

// One window frame at home with nothing moving: the game's step plus the walk that finds the
// frame unchanged (nothing rasterised). counters: frames that did rasterise (should be ~0).
void BM_IdleHomeFrame(benchmark::State& state) {
  bench::HeadlessBattle game(11, {{"tutorialStepReached", 31}});
  engine::Renderer renderer;
  if (!renderer.OpenOffscreen()) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  engine::SceneRenderer::DrawIfChanged(renderer, true);
  const long drawnBefore = renderer.FramesDrawn();
  for (auto _ : state) {
    game.Frame();
    engine::SceneRenderer::DrawIfChanged(renderer, false);
  }
  state.counters["drawn/frame"] = benchmark::Counter(static_cast<double>(renderer.FramesDrawn() - drawnBefore),
                                                     benchmark::Counter::kAvgIterations);
  renderer.Close();
}

// The unchanged-frame check alone: the home screen walked and found the same as the frame last
// drawn, with no game step between (so nothing ever draws). What every idle frame pays on top of
// the game's step.
void BM_IdleHomeCheck(benchmark::State& state) {
  bench::HeadlessBattle game(11, {{"tutorialStepReached", 31}});
  engine::Renderer renderer;
  if (!renderer.OpenOffscreen()) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  game.Frame();
  engine::SceneRenderer::DrawIfChanged(renderer, true);
  const long drawnBefore = renderer.FramesDrawn();
  for (auto _ : state) engine::SceneRenderer::DrawIfChanged(renderer, false);
  state.counters["objects"] = static_cast<double>(engine::InterfaceWalk::CachedObjects());
  state.counters["drawn/frame"] = benchmark::Counter(static_cast<double>(renderer.FramesDrawn() - drawnBefore),
                                                     benchmark::Counter::kAvgIterations);
  renderer.Close();
}

}  // namespace

BENCHMARK(BM_IdleHomeCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleHomeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawBattleFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
