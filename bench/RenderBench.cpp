// The cost of drawing one busy battle frame with the software renderer (the headless screenshot
// path): the battlefield, N enemies with their health bars, damage numbers and pickups, and the
// battle screen over them.

#include <benchmark/benchmark.h>

#include "HeadlessBattle.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "game/battle/EnemyController.h"
#include "game/core/ConfigManager.h"
#include "game/scene/BattleTemplates.h"

namespace {

void BM_DrawBattleFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::HeadlessBattle game(11, {{"tutorialStepReached", 31}, {"HP", 400}});
  game.gm().InitGame();
  std::vector<std::string> kinds;
  for (const Enemy& kind : game.gm().configManager->enemyConfig.enemyList)
    if (!kind.isBoss && kinds.size() < 6) kinds.push_back(kind.templateName);
  // Spread over the part of the map the camera shows, clear of the turret.
  for (int i = 0; i < count;) {
    engine::Vector3 at{engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-4.0f, 6.5f), 0};
    if (at.xy().Magnitude() < 1.5f) continue;
    engine::GameObject* enemy = game.world().pool().Instantiate(kinds[static_cast<size_t>(i) % kinds.size()], at);
    enemy->SetActive(true);
    enemy->GetComponent<EnemyController>()->InitEnemy();
    game.gm().enemyList.push_back(enemy);
    ++i;
  }
  // A few frames of battle: shots fly, bars and numbers appear.
  for (int i = 0; i < 30; ++i) game.Frame();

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

}  // namespace

BENCHMARK(BM_DrawBattleFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
