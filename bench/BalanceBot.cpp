// The balance bot: plays whole battles of world 1 headless, the way a simple player would, and prints
// how far they get. Every frame it spends its coins on the battle board's rows for the attack (ATK),
// attack speed, health (HP) and regeneration lines, always buying the cheapest of the four while the
// coins last, through the board's own purchase (the buyer of BattleBot.h, which the career bot
// CareerBot shares). Each row of the table is one permanent level L of the attack and health
// lines, given to the store before the game starts, and sums up several seeds: the wave the turret
// fell in (mean, min, max), kills, gold won and battle length.
//
// It runs as a single-iteration benchmark, so it builds with the other programs in bench/:
//   BalanceBot                                   the table for L = 0, 5, 10, 20 over 8 seeds
//   RINGWARDEN_BALANCE_LEVELS=0,20 RINGWARDEN_BALANCE_SEEDS=4 BalanceBot
//   RINGWARDEN_BALANCE_OUT=results.json BalanceBot   the results as JSON as well
// tools/balance.py builds and runs it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "BattleBot.h"
#include "HeadlessBattle.h"
#include "game/core/GameManager.h"

namespace {

using bench::BattleResult;

// Two hours of battle: no turret of these levels lasts that long, so a longer battle is a broken one.
constexpr long kFrameLimit = 2L * 60 * 60 * 60;

BattleResult Play(int level, uint64_t seed) {
  bench::HeadlessBattle game(seed, {{"ATK", level}, {"HP", level}, {"tutorialStepReached", 31}});
  game.gm().InitGame();
  bench::BoardBuyer buyer(game);
  return bench::PlayToEnd(game, buyer, kFrameLimit);
}

struct Row {
  int level = 0;
  std::vector<BattleResult> battles;
};

std::string Table(const std::vector<Row>& rows, int seeds) {
  std::string out = fmt::format(
      "World 1, {} seeds a row. Coins go every frame to the cheapest of ATK, ATK_SPEED, HP and REGEN.\n"
      "Wave: the wave the turret fell in, counted from 1.\n\n",
      seeds);
  out += fmt::format("{:>17} | {:>9} | {:>4} | {:>4} | {:>10} | {:>13} | {:>9} | {:>11}\n", "ATK/HP perm. lvl",
                     "mean wave", "min", "max", "mean kills", "levels bought", "mean gold", "mean time s");
  for (int width : {17, 9, 4, 4, 10, 13, 9}) out += std::string(static_cast<size_t>(width), '-') + "-+-";
  out += std::string(11, '-') + "\n";
  for (const Row& row : rows) {
    double waves = 0, kills = 0, bought = 0, gold = 0, seconds = 0;
    int low = 1 << 30, high = -(1 << 30), stuck = 0, won = 0;
    for (const BattleResult& b : row.battles) {
      waves += b.wave;
      kills += b.kills;
      bought += b.levelsBought;
      gold += b.gold;
      seconds += b.seconds;
      low = std::min(low, b.wave);
      high = std::max(high, b.wave);
      stuck += b.wave < 0;
      won += b.won;
    }
    const double n = static_cast<double>(row.battles.size());
    std::string note;
    if (won) note += fmt::format("  ({} won)", won);
    if (stuck) note += fmt::format("  ({} never ended)", stuck);
    out += fmt::format("{:>17} | {:>9.1f} | {:>4} | {:>4} | {:>10.0f} | {:>13.0f} | {:>9.0f} | {:>11.0f}{}\n",
                       row.level, waves / n, low, high, kills / n, bought / n, gold / n, seconds / n, note);
  }
  return out;
}

void BM_BalanceTable(benchmark::State& state) {
  const std::vector<int> levels = bench::IntListFromEnvironment("RINGWARDEN_BALANCE_LEVELS", {0, 5, 10, 20});
  const std::vector<int> seedCount = bench::IntListFromEnvironment("RINGWARDEN_BALANCE_SEEDS", {8});
  const int seeds = std::max(1, seedCount.front());
  std::vector<Row> rows;
  for (auto _ : state) {
    rows.clear();
    for (int level : levels) {
      Row row{level, {}};
      for (int s = 1; s <= seeds; ++s) row.battles.push_back(Play(level, static_cast<uint64_t>(s)));
      rows.push_back(std::move(row));
    }
  }

  const std::string table = Table(rows, seeds);
  std::fputs(table.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);

  nlohmann::json results = nlohmann::json::array();
  for (const Row& row : rows) {
    nlohmann::json battles = nlohmann::json::array();
    double waves = 0;
    for (const BattleResult& b : row.battles) {
      battles.push_back({{"wave", b.wave}, {"won", b.won}, {"kills", b.kills}, {"levelsBought", b.levelsBought},
                         {"gold", b.gold}, {"seconds", b.seconds}});
      waves += b.wave;
    }
    results.push_back({{"level", row.level}, {"battles", battles}});
    state.counters[fmt::format("wave_L{}", row.level)] = waves / static_cast<double>(row.battles.size());
  }
  if (const char* path = std::getenv("RINGWARDEN_BALANCE_OUT"); path && *path) {
    std::ofstream out(path);
    out << nlohmann::json{{"world", 1}, {"seeds", seeds}, {"table", table}, {"rows", results}}.dump(2) << "\n";
    if (!out) state.SkipWithError("cannot write RINGWARDEN_BALANCE_OUT");
  }
}

BENCHMARK(BM_BalanceTable)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
