/*
 * Runs wave plans in a small battle and checks when enemies appear, how waves follow one another
 * and what a new wave sets off: bonuses, notices and tutorial steps. A test writes its plan with
 * SetWorld, calls Build, adds cards or research and then starts the battle, in that order. Enemies
 * have no attack and the turret is disabled, so neither side ends a wave by itself. KillAll clears
 * the field, but a wave counts as cleared only when its dead are removed 0.9 s later, and the
 * waiting times allow for that.
 */
#include "game/battle/EnemyGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "game/core/EnemiesInfoController.h"
#include "game/tutorial/TutorialController.h"

namespace {

class EnemyGeneratorTest : public BattleFixture {
 protected:
  void SetUp() override {
    for (Enemy& e : config.enemies.enemyList) e.atk = 0;  // the turret survives every test
  }

  static Wave MakeWave(std::vector<Turn> turns) {
    Wave w;
    w.listEnemyTurn = std::move(turns);
    return w;
  }

  // Replaces all worlds with a single one at index 0. In the plans here both interval values of a
  // turn are equal, which gives one fixed time between spawns.
  void SetWorld(std::vector<Wave> waves, int startDelay = 0, int startCoin = 0) {
    config.worlds.assign(1, EnemyInWorld{});
    config.worlds[0].listEnemyWave = std::move(waves);
    config.worlds[0].worldStartDelay = startDelay;
    config.worlds[0].startCoin = startCoin;
  }

  // A battle whose turret stands by, so enemies die only when the test says.
  void StartQuietBattle() {
    turret->SetEnabled(false);
    gm->InitGame();
  }

  void KillAll() {
    // Copied, so that the loop holds even if a death changes gm->enemyList. Enemies already dying
    // may be hit again, which pays nothing more.
    std::vector<engine::GameObject*> enemies = gm->enemyList;
    for (engine::GameObject* e : enemies) e->GetComponent<EnemyController>()->Damage(1e9f, ATTACK_ORIGIN::SATELLITE);
  }
};

TEST_F(EnemyGeneratorTest, TurnsSpawnAfterTheirDelaysAndClearedWavesLeadToTheWin) {
  SetWorld({MakeWave({MakeTurn({0, 0}, 1, 0.5f, 0.5f), MakeTurn({1}, 0.5f, 0.5f, 0.5f)}),
            MakeWave({MakeTurn({0}, 0, 0.2f, 0.2f)})},
           1);
  Build();
  StartQuietBattle();
  EXPECT_EQ(generator->enemyInWave, 3);
  // World delay 1 + turn delay 1, then one enemy every 0.5 s.
  Seconds(2.4f);
  EXPECT_EQ(LiveEnemies(), 0);
  Seconds(0.2f);
  EXPECT_EQ(LiveEnemies(), 1);
  Seconds(0.5f);
  EXPECT_EQ(LiveEnemies(), 2);
  // The next turn of the first wave waits the world delay again: 1 + 0.5 + 0.5.
  Seconds(1.8f);
  EXPECT_EQ(LiveEnemies(), 2);
  EXPECT_EQ(generator->currentTurnInWave, 1);
  Seconds(0.2f);
  EXPECT_EQ(LiveEnemies(), 3);
  EXPECT_EQ(generator->enemyGenInWave, 3);

  Seconds(1);
  EXPECT_EQ(generator->currentWave, 0);  // waits for the wave's enemies
  KillAll();
  Seconds(0.85f);
  EXPECT_EQ(generator->currentWave, 0);  // the dead are removed 0.9 s after death
  Seconds(0.1f);
  EXPECT_EQ(generator->currentWave, 1);
  EXPECT_EQ(generator->currentTurnInWave, 0);
  EXPECT_EQ(generator->enemyInWave, 1);
  EXPECT_EQ(gm->crystalsInGame, 1);  // from the second wave on, always a crystal drop

  // The second wave does not wait for the world delay of 1 s: its turn delay of 0 and interval of
  // 0.2 s bring the enemy at once.
  Seconds(0.25f);
  EXPECT_EQ(LiveEnemies(), 1);
  KillAll();
  Seconds(1);
  EXPECT_EQ(gm->currentState, GAME_STATE::WIN);
  // After the win currentWave stands one past the last index, so it must not be used to look up a
  // wave. The result screen follows about a second after the win.
  EXPECT_EQ(generator->currentWave, 2);
  EXPECT_EQ(resultScreens, 0);
  Seconds(1);
  EXPECT_EQ(resultScreens, 1);
}

TEST_F(EnemyGeneratorTest, APauseHoldsTheNextSpawnButNotTheRunningInterval) {
  SetWorld({MakeWave({MakeTurn({0, 0}, 0, 1, 1)})});
  Build();
  StartQuietBattle();
  Seconds(0.5f);
  gm->PauseGame();
  // The first interval was already running at the pause, so its enemy still appears at 1 s. The
  // second interval starts only on resuming and then runs in full, so the next enemy comes 1 s
  // after ResumeGame, however long the pause was.
  Seconds(0.6f);
  EXPECT_EQ(LiveEnemies(), 1);
  Seconds(2);
  EXPECT_EQ(LiveEnemies(), 1);
  gm->ResumeGame();
  Seconds(0.9f);
  EXPECT_EQ(LiveEnemies(), 1);
  Seconds(0.2f);
  EXPECT_EQ(LiveEnemies(), 2);
}

TEST_F(EnemyGeneratorTest, SpawnCardsScaleTheStartDelayAndTheIntervals) {
  // The cards add up into one factor, 1 - fast + slow, for both the delay of 5 and the interval of
  // 1. With both cards it is 1 - 0.2 + 0.5 = 1.3, so the first enemy comes after 6.5 + 1.3 = 7.8
  // s.
  struct Case {
    double fast, slow;
    float firstSpawn;
  } cases[] = {{0.2, 0, 4 + 0.8f}, {0, 0.5, 7.5f + 1.5f}, {0.2, 0.5, 6.5f + 1.3f}, {0, 0, 6}};
  for (const Case& c : cases) {
    SetWorld({MakeWave({MakeTurn({0}, 5, 1, 1)})});
    Build(true);
    if (c.fast > 0) EquipCard("SPAWN_FAST", c.fast);
    if (c.slow > 0) EquipCard("SPAWN_SLOW", c.slow);
    StartQuietBattle();
    Seconds(c.firstSpawn - 0.1f);
    EXPECT_EQ(LiveEnemies(), 0) << c.fast << " " << c.slow;
    Seconds(0.2f);
    EXPECT_EQ(LiveEnemies(), 1) << c.fast << " " << c.slow;
  }
}

TEST_F(EnemyGeneratorTest, BattleStartsWithTheWorldsCoinsPlusResearch) {
  SetWorld({MakeWave({MakeTurn({0}, 0, 1, 1)})}, 0, 40);
  Build(false, true);
  SetResearch("START_COIN", 5.7);
  StartQuietBattle();
  // The sum of 40 and 5.7 loses its fraction; rounding would give 46.
  EXPECT_FLOAT_EQ(gm->currentCoin, 45);
}

TEST_F(EnemyGeneratorTest, WaveBonusesArePaidFromTheSecondWaveOnSpacedInRealTime) {
  SetWorld({MakeWave({MakeTurn({0}, 0, 1, 1)}), MakeWave({MakeTurn({0}, 0, 1, 1)})});
  Build(true, true);
  SetLine(TYPE::COIN, 4, 3.7);
  SetResearch("COIN_PER_WAVE", 2);
  EquipCard("GOLD_BONUS", 5);
  EquipCard("COIN_BONUS", 4.5);
  StartQuietBattle();
  Seconds(3);
  EXPECT_EQ(gm->goldInGame, 0);
  EXPECT_EQ(gm->crystalsInGame, 0);

  const float coins = gm->currentCoin;
  // Jumping ahead leaves the first wave's enemy alive, so no kill coins mix with the bonuses.
  generator->startWave(1);
  Seconds(0.1f);
  EXPECT_EQ(gm->goldInGame, 3);  // the first drop comes at once, the others 0.7 s apart
  // Even five separate drops need just four gaps of 0.7 s, 2.8 s in all, so each has come by now.
  // Fractions are cut: 3.7 gold counts as 3 and 4.5 coins as 4.
  Seconds(3);
  EXPECT_EQ(gm->goldInGame, 3 + 5);
  EXPECT_EQ(gm->currentCoin - coins, 2 + 4);
  EXPECT_EQ(gm->crystalsInGame, 1);
}

TEST_F(EnemyGeneratorTest, EmptyOrBrokenPlansNeverCrashAndStillEnd) {
  struct Case {
    const char* name;
    std::vector<EnemyInWorld> worlds;
    std::vector<engine::Vector3> spawnPoints;
    int world;
    GAME_STATE end;
    // A flag, not a count: 1 if an enemy was seen in some frame, 0 if none was.
    int spawned;
  };
  EnemyInWorld noWaves;
  EnemyInWorld emptyTurnFirst;
  emptyTurnFirst.listEnemyWave = {MakeWave({MakeTurn({}, 0, 0.1f, 0.1f), MakeTurn({0}, 0, 0.1f, 0.1f)})};
  EnemyInWorld unknownTemplate;
  unknownTemplate.listEnemyWave = {MakeWave({MakeTurn({0}, 0, 0.1f, 0.1f)})};
  unknownTemplate.listEnemyWave[0].listEnemyTurn[0].listUnit[0] = "Prefabs/Enemies/Nobody";
  // Without a wave to play the battle stays in PLAYING. Where a wave exists but its units cannot
  // be spawned, the wave still counts as done and the battle is won.
  const Case cases[] = {
      {"no plan at all", {}, {{0, 8, 0}}, 0, GAME_STATE::PLAYING, 0},
      {"a world without waves", {noWaves}, {{0, 8, 0}}, 0, GAME_STATE::PLAYING, 0},
      {"a world index past the plans", {emptyTurnFirst}, {{0, 8, 0}}, 4, GAME_STATE::PLAYING, 0},
      {"an empty turn passes to the next", {emptyTurnFirst}, {{0, 8, 0}}, 0, GAME_STATE::WIN, 1},
      {"no spawn point", {emptyTurnFirst}, {}, 0, GAME_STATE::WIN, 0},
      {"an unknown template", {unknownTemplate}, {{0, 8, 0}}, 0, GAME_STATE::WIN, 0},
  };
  for (const Case& c : cases) {
    config.worlds = c.worlds;
    config.spawnPoints = c.spawnPoints;
    Build();
    gm->currentWorld = c.world;
    StartQuietBattle();
    int spawned = 0;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      spawned += LiveEnemies();
      // Killing in each frame lets a wave clear as soon as its last enemy is out; the 2 s after
      // the loop cover the removal and the win.
      KillAll();
    }
    Seconds(2);
    EXPECT_EQ(gm->currentState, c.end) << c.name;
    EXPECT_EQ(spawned > 0 ? 1 : 0, c.spawned) << c.name;
  }
}

TEST_F(EnemyGeneratorTest, StartWaveJumpsToAClampedWaveAtItsFirstTurn) {
  SetWorld({MakeWave({MakeTurn({0}, 0, 1, 1), MakeTurn({0}, 0, 1, 1)}), MakeWave({MakeTurn({0}, 0, 1, 1)}),
            MakeWave({MakeTurn({0, 0}, 0, 1, 1)})});
  Build();
  StartQuietBattle();
  // Wave numbers past either end are clamped to the plan: 10 becomes the last index, 2, and -4
  // becomes 0.
  struct Case {
    int k, wave;
  } cases[] = {{10, 2}, {-4, 0}, {1, 1}};
  for (const Case& c : cases) {
    generator->startWave(c.k);
    EXPECT_EQ(generator->currentWave, c.wave) << c.k;
    EXPECT_EQ(generator->currentTurnInWave, 0) << c.k;
  }
  generator->startLastWave();
  EXPECT_EQ(generator->currentWave, 2);
  EXPECT_EQ(generator->enemyInWave, 2);
  Seconds(1.1f);
  // One enemy also shows that the earlier jumps left no spawning behind, since each of those waves
  // would have sent out its own after 1 s.
  EXPECT_EQ(LiveEnemies(), 1);
}

TEST_F(EnemyGeneratorTest, BossesComeAtABossSpawnPoint) {
  SetWorld({MakeWave({MakeTurn({2}, 0, 0.5f, 0.5f)})});
  Build();
  StartQuietBattle();
  // Stops in the first frame with an enemy, before the boss has walked away from its spawn point.
  for (int i = 0; i < 60 && LiveEnemies() == 0; ++i) Frames(1);
  ASSERT_EQ(LiveEnemies(), 1);
  const engine::Vector3 at = gm->enemyList[0]->transform()->position();
  EXPECT_NEAR(at.y, 9, 0.1f);
  EXPECT_TRUE(gm->isBossAlive);
}

TEST_F(EnemyGeneratorTest, NewEnemyNoticeShowsOnlyAtOrBeyondTheBestWave) {
  SetWorld({MakeWave({MakeTurn({0}, 0, 1, 1)}), MakeWave({MakeTurn({0}, 0, 1, 1)}), MakeWave({MakeTurn({0}, 0, 1, 1)})});
  Build();
  auto* info = scene->CreateObject("EnemiesInfo")->AddComponent<EnemiesInfoController>();
  EnemyInfoData archer;
  archer.enemyName = "Archer";
  archer.waveToShow = 2;
  EnemyInfoData walker;
  walker.enemyName = "Walker";
  walker.waveToShow = 0;
  // The notice passes the index in this list, not the wave: the walker is 0 and the archer 1.
  info->world_1_EnemyInfoData = {walker, archer};
  std::vector<std::string> calls;
  engine::Connection shown = generator->enemyIntroduced.Connect([&](int id) { calls.push_back("show " + std::to_string(id)); });
  engine::Connection over = generator->enemyIntroductionOver.Connect([&] { calls.push_back("hide"); });
  // At or past the best wave, a wave with a new enemy shows it and a wave without one hides the
  // notice. Below the best wave neither signal comes.
  struct Case {
    int bestWave, wave;
    std::vector<std::string> calls;
  } cases[] = {{0, 0, {"show 0"}}, {0, 1, {"hide"}}, {0, 2, {"show 1"}}, {1, 0, {}}, {3, 2, {}}};
  StartQuietBattle();
  for (const Case& c : cases) {
    gm->bestWaveList.assign(1, c.bestWave);
    // Cleared right before the jump, so that signals from starting the battle or from the case
    // before do not count.
    calls.clear();
    generator->startWave(c.wave);
    EXPECT_EQ(calls, c.calls) << c.bestWave << " " << c.wave;
  }
}

TEST_F(EnemyGeneratorTest, TutorialStepsStartAtTheirWavesAndTheThirdKill) {
  // Nine waves, so that index 8 is a real wave and is not clamped.
  std::vector<Wave> waves(9, MakeWave({MakeTurn({0}, 0, 1, 1)}));
  SetWorld(waves);
  // A step starts only when the wave and the step reached both match. Wave 3 at step 19 also opens
  // the cards and wave 8 at step 26 the research, while the same step 19 at wave 8 does nothing.
  struct Case {
    int wave, step;
    bool called, cardsOpen, researchOpen;
  } cases[] = {{1, 2, true, false, false},  {1, 3, false, false, false}, {3, 19, true, true, false},
               {8, 26, true, false, true},  {8, 19, false, false, false}};
  for (const Case& c : cases) {
    Build();
    auto* tutorial = scene->CreateObject("Tutorial")->AddComponent<TutorialController>();
    tutorial->tutorialBlockTouchObj = scene->CreateObject("Block");  // shown while a step is on its way
    int cardButtons = 0, researchButtons = 0;
    engine::Connection cardsLink = generator->cardsUnlocked.Connect([&] { ++cardButtons; });
    engine::Connection researchLink = generator->researchUnlocked.Connect([&] { ++researchButtons; });
    Frames(1);
    // Hidden after the first frame, so that a visible block later can only come from a step called
    // by the battle.
    tutorial->tutorialBlockTouchObj->SetActive(false);
    TutorialController::tutorialStepReached = c.step;
    StartQuietBattle();
    generator->startWave(c.wave);
    EXPECT_EQ(tutorial->tutorialBlockTouchObj->activeSelf(), c.called) << c.wave << " " << c.step;
    EXPECT_EQ(gm->isCardsUnlocked, c.cardsOpen) << c.wave << " " << c.step;
    EXPECT_EQ(cardButtons, c.cardsOpen ? 1 : 0);
    EXPECT_EQ(gm->isResearchUnlocked, c.researchOpen) << c.wave << " " << c.step;
    EXPECT_EQ(researchButtons, c.researchOpen ? 1 : 0);
  }
  // The third kill of a battle calls step 1 when the tutorial is there.
  for (int step : {1, 2}) {
    Build();
    auto* tutorial = scene->CreateObject("Tutorial")->AddComponent<TutorialController>();
    tutorial->tutorialBlockTouchObj = scene->CreateObject("Block");
    Frames(1);
    tutorial->tutorialBlockTouchObj->SetActive(false);
    TutorialController::tutorialStepReached = step;
    StartQuietBattle();
    // Two kills are already counted, so the next one is the third.
    gm->currentKilledEnemy = 2;
    Place(0, {0, 5, 0})->Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
    EXPECT_EQ(tutorial->tutorialBlockTouchObj->activeSelf(), step == 1) << step;
  }
  // The step is static and outlives the scene, so it is set back for the tests that follow.
  TutorialController::tutorialStepReached = 0;
}

}  // namespace
