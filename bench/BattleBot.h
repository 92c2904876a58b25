#pragma once
// The simple player the balance programs share: during a battle it spends every coin on the battle
// board's rows for the attack (ATK), attack speed, health (HP) and regeneration lines, always the
// cheapest of the four while the coins last, through the board's own purchase (UpgradeByCoin); and
// it plays a battle to its end, frame by frame, buying before every frame.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessBattle.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/EnemyGenerator.h"
#include "game/core/GameManager.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/DataManager.h"
#include "game/upgrades/UpgradeItemModel.h"

namespace bench {

// The lines bought in battle: attack, attack speed, health, regeneration.
inline constexpr std::pair<UpgradeItemModel::TYPE, int> kBoardLines[] = {{UpgradeItemModel::TYPE::ATK, 0},
                                                                         {UpgradeItemModel::TYPE::ATK, 2},
                                                                         {UpgradeItemModel::TYPE::HP, 0},
                                                                         {UpgradeItemModel::TYPE::HP, 1}};

// The battle board's rows for the bought lines, on an object of their own; they buy exactly as the
// player's taps on the board do. The rows point at the game's upgrade lines, which keep their places
// for the scene's whole life, so one buyer serves every battle of a career.
class BoardBuyer {
 public:
  explicit BoardBuyer(HeadlessBattle& game) : gm(game.gm()) {
    engine::GameObject* board = game.world().CreateObject("BalanceBotBoard");
    for (const auto& [list, index] : kBoardLines) {
      UpgradeItemModel* line = gm.dataManager->GetItem(list, index);
      if (!line) continue;
      auto* row = board->CreateChild("row")->AddComponent<UpgradeItem>();
      row->type = UpgradeItem::TYPE::IN_GAME;
      row->InitView(*line);
      rows.push_back(row);
    }
  }

  // Buys the cheapest affordable level, again and again, until nothing is affordable.
  void Spend() {
    while (true) {
      UpgradeItem* cheapest = nullptr;
      for (UpgradeItem* row : rows) {
        if (row->currentData->IsAtCap()) continue;
        if (!cheapest || row->EffectivePrice() < cheapest->EffectivePrice()) cheapest = row;
      }
      if (!cheapest || cheapest->EffectivePrice() > gm.currentCoin) return;
      const float before = gm.currentCoin;
      cheapest->UpgradeByCoin();
      if (gm.currentCoin >= before) return;  // the board refused: nothing more to buy this frame
      ++bought;
    }
  }

  int bought = 0;  // levels bought since the buyer was made

 private:
  GameManager& gm;
  std::vector<UpgradeItem*> rows;
};

struct BattleResult {
  int wave = 0;  // the wave the battle ended in, counted from 1 as the wave banner shows it; -1: never ended
  bool won = false;
  int kills = 0;
  int levelsBought = 0;
  double gold = 0;     // gold won in the battle, before the result screen's bonuses
  double seconds = 0;  // game time from the start to the end of the battle
};

// Plays a started battle until the turret falls or the world is won, buying before every frame;
// frameLimit frames at most (a battle that long is a broken one and reads wave -1).
inline BattleResult PlayToEnd(HeadlessBattle& game, BoardBuyer& buyer, long frameLimit) {
  GameManager& gm = game.gm();
  const double start = engine::Time::time;
  const int boughtBefore = buyer.bought;
  long frames = 0;
  while (frames < frameLimit && gm.currentState != GAME_STATE::GAME_OVER && gm.currentState != GAME_STATE::WIN) {
    buyer.Spend();
    game.Frame();
    ++frames;
  }
  BattleResult result;
  result.won = gm.currentState == GAME_STATE::WIN;
  result.wave = result.won ? gm.enemyGenerator->WaveCount() : gm.enemyGenerator->currentWave + 1;
  if (frames >= frameLimit) result.wave = -1;
  result.kills = gm.currentKilledEnemy;
  result.levelsBought = buyer.bought - boughtBefore;
  result.gold = gm.goldInGame;
  result.seconds = engine::Time::time - start;
  return result;
}

// A comma-separated list of whole numbers from the environment; the fallback when it is unset,
// empty or not such a list (said on stderr).
inline std::vector<int> IntListFromEnvironment(const char* name, std::vector<int> fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  std::vector<int> values;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    try {
      size_t used = 0;
      values.push_back(std::stoi(item, &used));
      if (used != item.size()) throw std::invalid_argument(item);
    } catch (const std::exception&) {
      std::fprintf(stderr, "%s: '%s' is not a whole number; using the default\n", name, item.c_str());
      return fallback;
    }
  }
  return values.empty() ? fallback : values;
}

}  // namespace bench
