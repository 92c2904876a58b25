/*
 * Plays a world's waves as a chain of coroutines in which each routine starts its successor.
 * InitLevel and startWave enter the chain through StartTurn. UpdateWave has to run before a wave's
 * first turn, since it clears the field, zeroes the counters and adds up enemyInWave, against
 * which the end of the wave is judged. From there GenerateEnemyInTurn spawns through CreateEnemy
 * and moves on to the next turn, the next wave or WinRoutine, while signals report the progress.
 */
#include "game/core/NumberFormat.h"
#include "game/battle/EnemyGenerator.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleValues.h"
#include "game/battle/EnemyController.h"
#include "game/core/EnemiesInfoController.h"
#include "game/core/GameManager.h"
#include "game/core/Numbers.h"
#include "game/core/ResearchValues.h"
#include "game/research/ResearchLabData.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialController.h"

namespace {
// A bonus or a start amount from the data, held to int: a value past it would be an undefined cast.
constexpr int kMostAmount = std::numeric_limits<int>::max();

bool IsPlaying() { return GameManager::instance && GameManager::instance->currentState == GAME_STATE::PLAYING; }

// A wait shortened by the fast-spawn card and lengthened by the slow-spawn card, each by its value
// as a fraction of the wait.
float SpawnAdjusted(float seconds) {
  float result = seconds;
  if (BattleValues::CardInSet("SPAWN_FAST")) result -= seconds * BattleValues::CardValue("SPAWN_FAST");
  if (BattleValues::CardInSet("SPAWN_SLOW")) result += seconds * BattleValues::CardValue("SPAWN_SLOW");
  return result;
}

}  // namespace

void EnemyGenerator::Awake() {
  if (!instance) instance = this;
}

void EnemyGenerator::OnDestroy() {
  if (instance == this) instance = nullptr;
}

EnemyInWorld* EnemyGenerator::CurrentLevel() {
  if (currentWorld < 0 || currentWorld >= static_cast<int>(levelData.size())) return nullptr;
  return &levelData[static_cast<size_t>(currentWorld)];
}

int EnemyGenerator::WaveCount() {
  EnemyInWorld* level = CurrentLevel();
  return level ? static_cast<int>(level->listEnemyWave.size()) : 0;
}

void EnemyGenerator::InitLevel() {
  GameManager* gm = GameManager::instance;
  currentWorld = gm ? gm->currentWorld : 0;
  currentTurnInWave = 0;
  currentWave = 0;

  const EnemyInWorld* level = CurrentLevel();
  if (!level) engine::Log::Error("EnemyGenerator: world {} has no wave plan; no enemy will come", currentWorld);
  // Added as doubles, because two amounts near the top of int would overflow an int sum.
  if (gm)
    gm->currentCoin = static_cast<float>(static_cast<double>(level ? level->startCoin : 0) +
                                         Numbers::WholeIn(ResearchValues::Get("START_COIN", 0), 0, kMostAmount));

  // Drops a turn or win routine left from an earlier run; the handle is emptied too, so StartTurn
  // does not try to stop a routine already gone.
  StopAllRoutines();
  turnRoutine = {};
  UpdateWave();
  waveProgress.Emit(1, 0.0f);

  const auto& children = transform()->children();
  // Without children the scene-set points stay. The list must be ready before StartTurn, as the
  // turn picks its points from it.
  if (!children.empty()) {
    enemyGenPosList.clear();
    for (engine::Transform* point : children.front()->children()) enemyGenPosList.push_back(point->position());
  }
  StartTurn(0, 0);
}

// An out-of-range k is pulled to the nearest wave: with 10 waves, 15 becomes 9 and -1 becomes 0.
// With no waves it becomes 0 and StartTurn starts nothing. Entering at wave 1 or later also pays
// the wave bonuses, through UpdateWave.
void EnemyGenerator::startWave(int k) {
  const int waves = WaveCount();
  currentWave = std::clamp(k, 0, std::max(0, waves - 1));
  currentTurnInWave = 0;
  UpdateWave();
  StartTurn(currentWave, 0);
}

void EnemyGenerator::startLastWave() { startWave(WaveCount() - 1); }

// Stopping comes before the checks, so a bad wave or turn leaves no turn running.
void EnemyGenerator::StartTurn(int wave, int turn) {
  StopRoutine(turnRoutine);
  const EnemyInWorld* level = CurrentLevel();
  if (!level || wave < 0 || wave >= static_cast<int>(level->listEnemyWave.size())) return;
  if (turn < 0 || turn >= static_cast<int>(level->listEnemyWave[static_cast<size_t>(wave)].listEnemyTurn.size())) {
    engine::Log::Error("EnemyGenerator: wave {} of world {} has no turn {}", wave, currentWorld, turn);
    return;
  }
  turnRoutine = StartRoutine(GenerateEnemyInTurn(wave, turn));
}

void EnemyGenerator::UpdateWave() {
  GameManager* gm = GameManager::instance;
  if (gm) {
    gm->lastWave_Gold_Won = 0;
    gm->lastWave_Coins_Won = 0;
    gm->RemoveAllEnemies();
    gm->currentKilledEnemyInWave = 0;
  }
  enemyGenInWave = 0;
  enemyInWave = 0;

  if (EnemiesInfoController* info = EnemiesInfoController::instance) {
    // A new kind is announced only from the best wave on: with a best of 5, wave index 3 sends
    // neither signal. A world without a recorded best counts as 0.
    if (info->IsNewEnemySpawned(currentWave)) {
      const int best = gm && currentWorld >= 0 && currentWorld < static_cast<int>(gm->bestWaveList.size())
                           ? gm->bestWaveList[static_cast<size_t>(currentWorld)]
                           : 0;
      if (currentWave >= best) enemyIntroduced.Emit(info->GetNewEnemyID(currentWave));
    } else {
      enemyIntroductionOver.Emit();
    }
  }

  waveStarted.Emit(currentWave + 1);

  if (EnemyInWorld* level = CurrentLevel()) {
    if (currentWave >= 0 && currentWave < static_cast<int>(level->listEnemyWave.size()))
      for (const Turn& turn : level->listEnemyWave[static_cast<size_t>(currentWave)].listEnemyTurn)
        enemyInWave += static_cast<int>(turn.listUnit.size());
  }

  if (currentWave >= 1) PayWaveBonuses();
  TutorialHooks();
}

void EnemyGenerator::PayWaveBonuses() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  const float lineGold = BattleValues::CoinLine(4);
  if (lineGold > 0) {
    const int amount = Numbers::WholeIn(lineGold, 0, kMostAmount);
    gm->GenerateBonus(amount, "+" + NumberFormat::Amount(amount) + " GOLD", GiftItem::TYPE::GOLD);
  }
  const int researchCoins = Numbers::WholeIn(ResearchValues::Get("COIN_PER_WAVE", 0), 0, kMostAmount);
  if (researchCoins > 0) gm->GenerateBonus(researchCoins, "+" + NumberFormat::Amount(researchCoins) + " FOOD", GiftItem::TYPE::COIN);
  if (BattleValues::CardInSet("GOLD_BONUS")) {
    const int amount = Numbers::WholeIn(BattleValues::CardValue("GOLD_BONUS"), 0, kMostAmount);
    if (amount > 0) gm->GenerateBonus(amount, "+" + NumberFormat::Amount(amount) + " GOLD", GiftItem::TYPE::GOLD);
  }
  if (BattleValues::CardInSet("COIN_BONUS")) {
    const int amount = Numbers::WholeIn(BattleValues::CardValue("COIN_BONUS"), 0, kMostAmount);
    if (amount > 0) gm->GenerateBonus(amount, "+" + NumberFormat::Amount(amount) + " FOOD", GiftItem::TYPE::COIN);
  }
  // At least one crystal is paid here; at a rate of 0.25 a roll of 0.2 gives 2 and a roll of 0.6
  // gives 1. Without lab data the rate is 0.
  const float doubleRate = ResearchLabData::instance ? ResearchLabData::instance->getWaveCrystalDoubleRate() : 0.0f;
  const int crystals = engine::Random::Value() <= doubleRate ? 2 : 1;
  gm->GenerateBonus(crystals, "+" + NumberFormat::Amount(crystals) + " CRYSTAL", GiftItem::TYPE::CRYSTAL);
}

// Wave and step must both match, so a hook passes by when the tutorial stands elsewhere.
// currentWave counts from 0: the cards open at the wave announced as 4, research at the one
// announced as 9.
void EnemyGenerator::TutorialHooks() {
  TutorialController* tutorial = TutorialController::instance;
  if (!tutorial) return;
  const int step = TutorialController::tutorialStepReached;
  GameManager* gm = GameManager::instance;
  if (currentWave == 1 && step == 2) {
    tutorial->CallTutorialStep(2, 2);
  } else if (currentWave == 3 && step == 19) {
    tutorial->CallTutorialStep(19, 1);
    if (gm) gm->isCardsUnlocked = true;
    cardsUnlocked.Emit();
  } else if (currentWave == 8 && step == 26) {
    tutorial->CallTutorialStep(26, 1);
    if (gm) gm->isResearchUnlocked = true;
    researchUnlocked.Emit();
  }
}

// Fisher-Yates in place: position i draws from i to n - 1, itself included. The list returned is
// the one passed in.
std::vector<std::string>& EnemyGenerator::ShuffleEnemiesInTurnList(std::vector<std::string>& list) {
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) {
    const int j = engine::Random::Range(i, n);
    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
  return list;
}

void EnemyGenerator::ShuffleTurn(Turn& turn) {
  const int n = static_cast<int>(turn.listUnit.size());
  // Kinds are swapped along only when both lists have the same length; otherwise an index could
  // run past the shorter list.
  const bool withKinds = turn.listUnitKind.size() == turn.listUnit.size();
  for (int i = 0; i < n; ++i) {
    const int j = engine::Random::Range(i, n);
    std::swap(turn.listUnit[static_cast<size_t>(i)], turn.listUnit[static_cast<size_t>(j)]);
    if (withKinds) std::swap(turn.listUnitKind[static_cast<size_t>(i)], turn.listUnitKind[static_cast<size_t>(j)]);
  }
}

engine::Routine EnemyGenerator::GenerateEnemyInTurn(int wave, int turnIndex) {
  co_await engine::WaitUntil(IsPlaying);
  EnemyInWorld* level = CurrentLevel();
  if (!level) co_return;
  // This delay comes before each turn of wave 0, on top of the turn's own start delay.
  if (wave == 0) co_await engine::WaitForSeconds(static_cast<float>(level->worldStartDelay));

  Turn& turn = level->listEnemyWave[static_cast<size_t>(wave)].listEnemyTurn[static_cast<size_t>(turnIndex)];
  co_await engine::WaitForSeconds(SpawnAdjusted(turn.turnStartDelay));

  AudioManager::Play(&AudioManager::enemyAppearSfx);
  // This reorders the plan itself, so a replay of the turn shuffles from the last order. The loop
  // then runs over a copy, steady across the waits below.
  ShuffleTurn(turn);
  const std::vector<std::string> enemySpawnList = turn.listUnit;

  for (size_t i = 0; i < enemySpawnList.size(); ++i) {
    co_await engine::WaitUntil(IsPlaying);
    const int point = enemyGenPosList.empty() ? -1 : engine::Random::Range(0, static_cast<int>(enemyGenPosList.size()));
    const float minWait = SpawnAdjusted(turn.minInterval);
    const float maxWait = SpawnAdjusted(turn.maxInterval);
    co_await engine::WaitForSeconds(engine::Random::Range(minWait, maxWait));

    GameManager* gm = GameManager::instance;
    if (i == 0 && gm) {
      const float progress = enemyInWave > 0 ? static_cast<float>(gm->currentKilledEnemyInWave) / static_cast<float>(enemyInWave) : 0.0f;
      waveProgress.Emit(currentWave + 1, progress);
    }
    if (!CreateEnemy(enemySpawnList[i], point)) {
      // An enemy that cannot come is not waited for, so the wave still ends.
      enemyInWave = std::max(0, enemyInWave - 1);
    }
  }

  co_await engine::WaitUntil(IsPlaying);
  const int turns = static_cast<int>(level->listEnemyWave[static_cast<size_t>(wave)].listEnemyTurn.size());
  // The next turn does not wait for the field to clear, so enemies of several turns can be alive
  // together.
  if (turnIndex + 1 < turns) {
    currentTurnInWave += 1;
    // This routine ends here, so the next one replaces it without stopping it.
    turnRoutine = StartRoutine(GenerateEnemyInTurn(wave, turnIndex + 1));
    co_return;
  }

  // A null or destroyed entry counts as gone, so the list need not be empty. The counter test also
  // requires the expected enemies to have been created: with 10 planned and 1 refused, 9 are
  // enough.
  co_await engine::WaitUntil([this] {
    GameManager* gm = GameManager::instance;
    if (!gm) return false;
    for (engine::GameObject* enemy : gm->enemyList)
      if (enemy && !enemy->isDestroyed()) return false;
    return enemyGenInWave >= enemyInWave;
  });
  co_await engine::WaitUntil(IsPlaying);
  co_await engine::WaitUntil([] { return GameManager::instance && !GameManager::instance->bossPopUpRewardIsShown; });

  // The index moves before UpdateWave, which reads it for the count, the signals and the bonuses.
  // With 10 waves, index 8 leads to 9, and index 9 leads to the win with currentWave at 10.
  if (currentWave + 1 < WaveCount()) {
    currentTurnInWave = 0;
    currentWave += 1;
    UpdateWave();
    turnRoutine = StartRoutine(GenerateEnemyInTurn(currentWave, 0));
  } else {
    currentWave = WaveCount();
    // Set at once, not after WinRoutine's delay, so that TurretController::Damage already ignores
    // late hits.
    if (GameManager* gm = GameManager::instance) gm->currentState = GAME_STATE::WIN;
    turnRoutine = StartRoutine(WinRoutine());
  }
}

// The counter rises only at the end, so every false return leaves it untouched and the caller
// lowers the expected total instead.
bool EnemyGenerator::CreateEnemy(const std::string& templateName, int point) {
  GameManager* gm = GameManager::instance;
  if (point < 0) {
    engine::Log::Error("EnemyGenerator: no spawn point; '{}' cannot come", templateName);
    return false;
  }
  // From the pool: a wave reuses the enemies of the waves before it.
  engine::GameObject* enemy = scene().pool().Spawn(templateName, enemyGenPosList[static_cast<size_t>(point)]);
  if (!enemy) return false;
  auto* controller = enemy->GetComponent<EnemyController>();
  if (!controller) {
    engine::Log::Error("EnemyGenerator: template '{}' is no enemy", templateName);
    scene().Destroy(enemy);
    return false;
  }
  // A boss is moved before InitEnemy runs, so its set-up sees the final position; with no boss
  // points it stays at the ordinary one.
  if (controller->isBoss && !bossEnemyGenPosList.empty()) {
    const int bossPoint = engine::Random::Range(0, static_cast<int>(bossEnemyGenPosList.size()));
    enemy->transform()->SetPosition(bossEnemyGenPosList[static_cast<size_t>(bossPoint)]);
  }
  controller->InitEnemy();
  if (enemy->isDestroyed()) return false;  // its kind is unknown; InitEnemy said so
  if (gm) controller->Enlist();
  enemyGenInWave += 1;
  return true;
}

engine::Routine EnemyGenerator::WinRoutine() {
  co_await engine::WaitForSeconds(1.0f);
  AudioManager::Play(&AudioManager::gameOverSfx);
  allWavesCleared.Emit();
}
