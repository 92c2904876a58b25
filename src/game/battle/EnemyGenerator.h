#pragma once
// Turns the current world's wave plan into enemies. One routine per turn: it waits the turn's start
// delay, shuffles the turn's enemies and spawns them one at a time at random spawn points after
// random intervals, then hands over to the next turn. After a wave's last turn it waits until every
// enemy of the wave is gone, pays the wave bonuses and starts the next wave; after the last wave the
// battle is won. Everything holds while the game is not running.

#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/core/ConfigRecords.h"
#include "game/core/FloatingTextKind.h"

class EnemyGenerator : public engine::Component {
 public:
  static inline EnemyGenerator* instance = nullptr;

  // The waves: a wave started (its number from 1), the progress of the wave (number from 1,
  // killed share 0..1), the wave introduces an enemy kind (its id) or none, the tutorial opened the
  // cards or research in battle, every wave of the world is cleared.
  engine::Signal<int> waveStarted;
  engine::Signal<int, float> waveProgress;
  engine::Signal<int> enemyIntroduced;
  engine::Signal<> enemyIntroductionOver;
  engine::Signal<> cardsUnlocked;
  engine::Signal<> researchUnlocked;
  engine::Signal<> allWavesCleared;
  // Raised by the generator's enemies: a boss came or fell; a damage number or an effect label
  // (a critical, a dead hit) to show at a world position.
  engine::Signal<> bossAppeared;
  engine::Signal<> bossKilled;
  engine::Signal<const std::string&, FloatingTextKind, engine::Vector3> damageShown;
  engine::Signal<const std::string&, FloatingTextKind, engine::Vector3> effectShown;

  // Scene-set.
  std::vector<engine::Vector3> enemyGenPosList;  // rebuilt at InitLevel from the first child's children
  std::vector<engine::Vector3> bossEnemyGenPosList;
  std::vector<EnemyInWorld> levelData;  // one wave plan per world

  // Progress.
  int currentTurnInWave = 0;
  int currentWave = 0;  // after a win: the number of waves
  int currentWorld = 0;
  int enemyGenInWave = 0;
  int enemyInWave = 0;

  void Awake() override;
  void OnDestroy() override;

  void InitLevel();
  void UpdateWave();
  void startWave(int k);
  void startLastWave();
  std::vector<std::string>& ShuffleEnemiesInTurnList(std::vector<std::string>& list);

  // The plan being played, or null when the world has none.
  EnemyInWorld* CurrentLevel();
  int WaveCount();

 private:
  // Stops the running turn routine and starts the one for this turn.
  void StartTurn(int wave, int turn);
  // Creates one enemy at spawn point `point` (a boss at a boss point); false when it cannot come.
  bool CreateEnemy(const std::string& templateName, int point);
  void PayWaveBonuses();
  void TutorialHooks();
  engine::Routine GenerateEnemyInTurn(int wave, int turn);
  engine::Routine WinRoutine();
  // Shuffles a turn's templates and their kinds in step.
  void ShuffleTurn(Turn& turn);

  engine::RoutineHandle turnRoutine;
};
