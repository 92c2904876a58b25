/*
 * Runs the turret through whole battles in a simulated scene: reading its stats, regenerating,
 * picking targets, firing, losing its shield, being defeated and being revived. A typical test
 * builds the battle, sets upgrade lines or cards, starts it, places enemies and then advances
 * frames or seconds before checking the turret, the enemies and the screen counters. Lines are
 * mostly set before StartBattle so that the turret starts with them. Enemies have no walking speed
 * here, so the distances in the expected numbers hold unless a test moves an enemy or a blast
 * pushes it.
 */
#include "game/battle/TurretController.h"

#include <gtest/gtest.h>

#include <vector>

#include "BattleFixture.h"
#include "game/battle/TurretProjectile.h"

namespace {

class TurretControllerTest : public BattleFixture {
 protected:
  // Enemies that stand still, so distances stay as placed.
  void SetUp() override {
    for (Enemy& e : config.enemies.enemyList) e.moveSpeed = 0;
  }

  // Collects the shots from the scene's root objects, in root order, which the firing test reads
  // as spawn order. Inactive roots are skipped, so a shot that has gone back to the pool is not
  // counted.
  std::vector<TurretProjectile*> Flying() const {
    std::vector<TurretProjectile*> shots;
    for (engine::GameObject* root : scene->roots())
      if (root->activeSelf() && !root->isDestroyed())
        if (auto* shot = root->GetComponent<TurretProjectile>()) shots.push_back(shot);
    return shots;
  }

  // Runs until the turret fires once, then stops it firing again and lets waiting shots leave.
  std::vector<TurretProjectile*> OneFiring() {
    // A change of nextFire is the sign that the turret has fired. The wait is capped at 120
    // frames, so a turret that never fires fails the check below instead of hanging the test.
    const double before = turret->nextFire;
    for (int i = 0; i < 120 && turret->nextFire == before; ++i) Frames(1);
    EXPECT_NE(turret->nextFire, before) << "the turret never fired";
    turret->SetEnabled(false);
    // Long enough for delayed shots to leave, yet short enough that none has landed: a crit, the
    // fastest shot, covers about 1.5 units in this time and the target stands 3 units away.
    Seconds(0.2f);
    return Flying();
  }
};

TEST_F(TurretControllerTest, InitTurretReadsItsStatsFromTheLines) {
  Build();
  struct Case {
    // Health is rounded to a whole number with halves going to the even neighbour: 100.5 gives
    // 100, but 101.5 gives 102.
    double hpLine;
    float hpMax;
  } cases[] = {{100, 100}, {100.5, 100}, {101.5, 102}, {99.6, 100}};
  for (const Case& c : cases) {
    SetLine(TYPE::HP, 0, c.hpLine);
    SetLine(TYPE::HP, 7, 20);
    SetLine(TYPE::HP, 1, 3);
    turret->InitTurret();
    EXPECT_EQ(turret->HPMax, c.hpMax) << c.hpLine;
    EXPECT_EQ(turret->HP, c.hpMax) << c.hpLine;
  }
  EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
  EXPECT_FLOAT_EQ(turret->ShieldHP, 20);
  EXPECT_FLOAT_EQ(turret->ShieldHPMax, 20);
  EXPECT_FLOAT_EQ(turret->RegenHP, 3);
  EXPECT_FLOAT_EQ(turret->attack, 10);
  EXPECT_FLOAT_EQ(turret->shootingRate, 0.5f);
  EXPECT_FLOAT_EQ(turret->attackRange, 5.4f);
  EXPECT_FLOAT_EQ(turret->attackRangeSpr->localScale.x, 2.0f);
  EXPECT_TRUE(turret->shieldFxPlaying);
  // Shield refill delay: start value 5, a line value of 7 shortens it by 2.
  SetLine(TYPE::HP, 8, 7);
  turret->UpdateRegenShield();
  EXPECT_FLOAT_EQ(turret->RegenShieldAfterTime, 3);
}

TEST_F(TurretControllerTest, RegeneratesWholeStepsOncePerSecondUpToTheMaximum) {
  Build();
  SetLine(TYPE::HP, 1, 5);
  StartBattle();
  turret->HP = 50;
  // Zeroing the timer puts the first step one second from here. The checks fall at 0.5, 1.05 and
  // 2.05 s, just past a step where one is due, so health reads 50, 55 and 60.
  turret->regenTimer = 0;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(turret->HP, 50);
  Seconds(0.55f);
  EXPECT_FLOAT_EQ(turret->HP, 55);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(turret->HP, 60);
  // A full step would reach 103, so this one has to stop at the maximum of 100.
  turret->HP = 98;
  Seconds(1.05f);
  EXPECT_FLOAT_EQ(turret->HP, 100);
}

TEST_F(TurretControllerTest, TargetsTheNearestEnemyAndDropsItWhenItLeavesOrDies) {
  Build();
  StartBattle();
  // The range is 5.4 units, so the enemies at 4.5 and 3 units can be targeted and the one at 7
  // cannot.
  EnemyController* far = Place(0, {0, 4.5f, 0});
  EnemyController* near = Place(0, {0, -3, 0});
  Place(0, {0, 7, 0});  // out of range
  Frames(1);
  EXPECT_EQ(turret->currentState, TurretController::STATE::ATTACK);
  EXPECT_EQ(turret->currentTarget, near);

  near->Damage(1000, ATTACK_ORIGIN::SATELLITE);
  Frames(1);
  // Losing a target costs one frame in WAIT; the next nearest enemy is picked only on the frame
  // after.
  EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
  Frames(1);
  EXPECT_EQ(turret->currentTarget, far);

  // At 6 units it is out of range, and the remaining live enemy at 7 is too, so the turret has
  // nothing to switch to.
  far->transform()->SetPosition({0, 6, 0});
  Frames(1);
  EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
}

TEST_F(TurretControllerTest, FiresAtItsRateInGameTimeAtAnyBattleSpeed) {
  for (float timeScale : {1.0f, 2.5f}) {
    Build();
    StartBattle();
    engine::Time::timeScale = timeScale;
    // Enough health to outlast all the firings, so the turret never pauses to find a new target.
    Place(0, {0, 5, 0})->HP = 1e9f;
    std::vector<double> firings;
    double last = turret->nextFire;
    for (int i = 0; i < 300; ++i) {
      Frames(1);
      if (turret->nextFire != last) firings.push_back(engine::Time::time);
      last = turret->nextFire;
    }
    // Three firings give at least two intervals to compare. A shot can leave only on a frame, so
    // an interval may be off by one frame of scaled time.
    ASSERT_GE(firings.size(), 3u);
    for (size_t i = 1; i < firings.size(); ++i)
      EXPECT_NEAR(firings[i] - firings[i - 1], 0.5, engine::Time::kFrameStep * timeScale + 1e-4) << timeScale;
  }
}

TEST_F(TurretControllerTest, FiringRollsDecideTheShotsOfOneFiring) {
  struct Case {
    const char* name;
    double multi, crit, doubleShot;
    int tier;
    double rangerBonus;
    // Base attack is 10. A crit adds the 0.5 of its line, 10 x 1.5 = 15, and the second shot of a
    // double keeps 0.8 of the damage, 10 x 0.8 = 8.
    std::vector<float> damages;  // of the shots in flight, in spawn order
    std::vector<bool> crits;
  } cases[] = {
      {"plain", 0, 0, 0, 0, 0, {10}, {false}},
      {"crit", 0, 1, 0, 0, 0, {15}, {true}},
      {"double needs tier 4", 0, 0, 1, 3, 0, {10}, {false}},
      {"double", 0, 0, 1, 4, 0, {10, 8}, {false, false}},
      {"multi of 3 among 5 enemies", 1, 0, 0, 0, 0, {10, 10, 10}, {false, false, false}},
      {"multi with crits aims each crit at the target", 1, 1, 0, 0, 0, {15, 15, 15}, {true, true, true}},
      // Target at 3 units of a 5.4-unit range: 2.5 / 4.9 of the bonus factor x 23.
      {"distance bonus", 0, 0, 0, 0, 0.1, {10 + 2.5f / 4.9f * 2.3f}, {false}},
  };
  for (const Case& c : cases) {
    Build();
    gm->turretUnlockAtkLevel = c.tier;
    // The chances in the cases are 0 or 1, so each roll has a certain outcome and the test needs
    // no fixed random seed.
    SetLine(TYPE::ATK, 5, c.multi);
    SetLine(TYPE::ATK, 7, c.crit);
    SetLine(TYPE::ATK, 8, 0.5);
    SetLine(TYPE::ATK, 3, c.doubleShot);
    SetLine(TYPE::ATK, 4, 0.8);
    SetLine(TYPE::ATK, 12, c.rangerBonus);
    StartBattle();
    EnemyController* target = Place(0, {0, 3, 0});
    // The farthest of these stand at sqrt(2² + 4.8²) = 5.2 units, still inside the range of 5.4,
    // so a multi shot has five enemies to choose from.
    for (float x : {-2.0f, -1.0f, 1.0f, 2.0f}) Place(0, {x, 4.8f, 0});
    const std::vector<TurretProjectile*> shots = OneFiring();
    ASSERT_EQ(shots.size(), c.damages.size()) << c.name;
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_NEAR(shots[i]->attack, c.damages[i], 1e-4) << c.name << " shot " << i;
      EXPECT_EQ(shots[i]->isCrit, c.crits[i]) << c.name << " shot " << i;
      EXPECT_FLOAT_EQ(shots[i]->moveSpeed, c.crits[i] ? 0.15f : 0.1f) << c.name << " shot " << i;
    }
    // The target is straight above the turret and the others are off to the sides, so a crit aimed
    // at one of them would have a sideways part.
    if (c.crit == 1)
      for (TurretProjectile* shot : shots)  // every crit flies at the target
        EXPECT_NEAR(shot->moveDirection.x, 0, 1e-4) << c.name;
    EXPECT_EQ(turret->currentTarget, target) << c.name;
  }
}

TEST_F(TurretControllerTest, ShieldAbsorbsFirstAndItsBlastGoesOffWhenItBreaks) {
  struct Case {
    float shield, damage;
    float shieldAfter, hpAfter;
    bool blast;
  } cases[] = {
      {20, 30, 0, 90, true},     // breaks, the rest goes to health
      {20, 20, 0, 100, true},    // exactly emptied
      {20, 5, 15, 100, false},   // absorbed
      {0, 30, 0, 70, false},     // no shield
      {0, 0, 0, 100, false},     // a dodged blow on an empty shield sets nothing off
  };
  for (const Case& c : cases) {
    Build(true);
    EquipCard("SHIELD_EXPLODE", 2);
    SetLine(TYPE::HP, 7, 20);
    StartBattle();
    turret->SetEnabled(false);
    EnemyController* nearby = Place(0, {0, 1, 0});
    nearby->HP = 1000;
    // Set directly, so that each case starts from its own shield value. With 20 left, a blow of 30
    // spends 20 on the shield and takes the other 10 from the health of 100.
    turret->ShieldHP = c.shield;
    turret->Damage(c.damage);
    EXPECT_FLOAT_EQ(turret->ShieldHP, c.shieldAfter) << c.shield << "/" << c.damage;
    EXPECT_FLOAT_EQ(turret->HP, c.hpAfter) << c.shield << "/" << c.damage;
    EXPECT_FLOAT_EQ(nearby->HP, c.blast ? 980 : 1000) << c.shield << "/" << c.damage;  // attack 10 x card 2
    EXPECT_EQ(nearby->isBeingPushedBack, c.blast) << c.shield << "/" << c.damage;
    EXPECT_EQ(turret->shieldFxPlaying, c.shieldAfter > 0);
  }
}

TEST_F(TurretControllerTest, AnEmptiedShieldRefillsAfterItsDelay) {
  Build();
  SetLine(TYPE::HP, 7, 20);
  StartBattle();
  turret->Damage(20);
  EXPECT_FLOAT_EQ(turret->ShieldHP, 0);
  // The refill delay is 5 s without its upgrade line; the checks at 4.9 and 5.1 s bracket it.
  Seconds(4.9f);
  EXPECT_FLOAT_EQ(turret->ShieldHP, 0);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(turret->ShieldHP, 20);
  EXPECT_TRUE(turret->shieldFxPlaying);
}

TEST_F(TurretControllerTest, DefeatEndsTheBattleAndOffersOneRevive) {
  Build();
  StartBattle();
  // Raised so that the check below can show defeat putting the game back to normal speed.
  engine::Time::timeScale = 2;
  turret->Damage(150);
  EXPECT_EQ(turret->HP, 0);
  EXPECT_EQ(turret->currentState, TurretController::STATE::DEFEAT);
  EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
  EXPECT_EQ(engine::Time::timeScale, 1);
  turret->Damage(10);  // ignored while the battle is over
  EXPECT_EQ(turret->HP, 0);
  Seconds(0.9f);
  // The screen opens about one second after the defeat, hence the checks at 0.9 and 1.1 s.
  EXPECT_EQ(reviveScreens, 0);
  Seconds(0.2f);
  EXPECT_EQ(reviveScreens, 1);
  EXPECT_EQ(resultScreens, 0);

  gm->Retrive();
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
  EXPECT_EQ(turret->HP, 100);
  EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
  // The only revive has been used, so this second defeat leads to the result screen instead.
  turret->Damage(150);
  Seconds(1.1f);
  EXPECT_EQ(reviveScreens, 1);
  EXPECT_EQ(resultScreens, 1);
}

TEST_F(TurretControllerTest, DefeatWithoutRevivesLeftOpensTheResultScreen) {
  Build();
  StartBattle();
  gm->remainRetrive = 0;
  turret->Damage(150);
  Seconds(1.1f);
  EXPECT_EQ(reviveScreens, 0);
  EXPECT_EQ(resultScreens, 1);
}

TEST_F(TurretControllerTest, ReviveBlastHitsAndPushesBackEnemiesWithinThreeRanges) {
  Build();
  StartBattle();
  // Three ranges are 3 x 5.4 = 16.2 units, so an enemy at 9 is hit by the blast although the
  // turret could not shoot it.
  EnemyController* enemy = Place(0, {0, 9, 0});  // beyond the range, within three ranges
  enemy->HP = 1000;
  turret->Damage(150);
  Seconds(1.1f);
  // The blast lands inside this call, so its damage and push are checked without running another
  // frame.
  gm->Retrive();
  EXPECT_FLOAT_EQ(enemy->HP, 950);  // attack 10 x 5
  EXPECT_TRUE(enemy->isBeingPushedBack);
}

}  // namespace
