#include "game/battle/TurretProjectile.h"

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/physics/CircleCollider2D.h"

namespace {

class TurretProjectileTest : public BattleFixture {
 protected:
  void SetUp() override {
    for (Enemy& e : config.enemies.enemyList) e.moveSpeed = 0;
  }

  // A quiet battle: the test fires the shots itself.
  void StartQuietBattle() {
    StartBattle();
    turret->SetEnabled(false);
  }

  TurretProjectile* Shoot(engine::Vector3 from, engine::Vector3 direction, float damage, float speed = 0.1f,
                          bool crit = false) {
    engine::GameObject* shot = scene->pool().Spawn("Prefabs/TurretProjectile", from);
    auto* projectile = shot->GetComponent<TurretProjectile>();
    projectile->Initial(direction, speed, damage, crit, true);
    return projectile;
  }

  size_t ShotsInFlight() const { return scene->pool().SpawnedCount("Prefabs/TurretProjectile"); }
};

TEST_F(TurretProjectileTest, FliesFiveUnitsASecondAndAThirdSlowerFromSpeedThree) {
  Build();
  StartQuietBattle();
  struct Case {
    float timeScale, unitsPerRealSecond;
  } cases[] = {{1, 5}, {2, 10}, {3, 5}, {5, 25.0f / 3}};
  for (const Case& c : cases) {
    engine::Time::timeScale = c.timeScale;
    TurretProjectile* shot = Shoot({-4, -8, 0}, {1, 0, 0}, 1);
    Seconds(0.5f);
    EXPECT_NEAR(shot->transform()->position().x, -4 + c.unitsPerRealSecond * 0.5f, 0.05f) << c.timeScale;
    scene->pool().Despawn(shot->gameObject());
  }
}

TEST_F(TurretProjectileTest, AtTopSpeedAShotStillHitsTheFirstEnemyOnItsPath) {
  Build();
  SetLine(TYPE::ATK, 7, 1);  // crits: the fastest shots
  StartQuietBattle();
  engine::Time::timeScale = 5;
  EnemyController* first = Place(0, {0, 3, 0});
  EnemyController* second = Place(0, {0, 3.25f, 0});
  // Thin bodies: a shot moves 0.21 units a frame, more than shot and body together.
  for (EnemyController* e : {first, second}) e->collisionShape->radius = 0.01f;
  first->HP = second->HP = 1000;
  TurretProjectile* shot = Shoot({0, 0.3f, 0}, {0, 1, 0}, 10, 0.15f, true);
  EXPECT_GT(0.15f * engine::Time::kFrameStep * 5 * 50 / 3, 0.01f * 2 + 0.07f * 2);
  Seconds(1);
  EXPECT_FLOAT_EQ(first->HP, 990);
  EXPECT_FLOAT_EQ(second->HP, 1000);  // a turret shot hits exactly one enemy before it bounces
  EXPECT_FALSE(shot->gameObject()->activeSelf());
}

TEST_F(TurretProjectileTest, ABouncedShotFindsTheNearestLiveEnemyItHasNotHit) {
  Build();
  gm->turretUnlockAtkLevel = 4;
  SetLine(TYPE::ATK, 9, 1);     // bounce chance
  SetLine(TYPE::ATK, 10, 0.5);  // damage kept per bounce
  SetLine(TYPE::ATK, 11, 2);    // bounces allowed
  StartQuietBattle();
  EnemyController* first = Place(0, {0, 3, 0});
  // Off every path the shot takes. Seen from the first hit: the dying one is nearest, then the
  // second, then the one away; the third is near the second only.
  EnemyController* dying = Place(0, {-0.35f, 3, 0});
  EnemyController* second = Place(0, {0.45f, 3, 0});
  EnemyController* third = Place(0, {0.8f, 3, 0});
  EnemyController* away = Place(0, {-0.55f, 3, 0});
  for (EnemyController* e : {first, dying, second, third, away}) e->HP = 1000;
  dying->HP = 0;  // at zero health but not yet removed: never a bounce target
  Shoot({0, 0.3f, 0}, {0, 1, 0}, 10);
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(first->HP, 990);
  EXPECT_FLOAT_EQ(second->HP, 995);
  EXPECT_FLOAT_EQ(third->HP, 997.5f);
  EXPECT_FLOAT_EQ(away->HP, 1000);
  EXPECT_FLOAT_EQ(dying->HP, 0);
  EXPECT_FALSE(second->isSlowDown);  // bounced hits carry no turret side effects
  EXPECT_EQ(ShotsInFlight(), 0u);
}

TEST_F(TurretProjectileTest, BouncingNeedsTheTierAndANeighbourWithinHalfAUnit) {
  struct Case {
    int tier;
    float neighbourX;
    bool bounces;
  } cases[] = {{4, 0.4f, true}, {3, 0.4f, false}, {4, 0.8f, false}};
  for (const Case& c : cases) {
    Build();
    gm->turretUnlockAtkLevel = c.tier;
    SetLine(TYPE::ATK, 9, 1);
    StartQuietBattle();
    EnemyController* first = Place(0, {0, 3, 0});
    EnemyController* neighbour = Place(0, {c.neighbourX, 2.8f, 0});
    first->HP = neighbour->HP = 1000;
    Shoot({0, 0.3f, 0}, {0, 1, 0}, 10);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(first->HP, 990) << c.tier << " " << c.neighbourX;
    EXPECT_FLOAT_EQ(neighbour->HP, c.bounces ? 995 : 1000) << c.tier << " " << c.neighbourX;
    EXPECT_EQ(ShotsInFlight(), 0u);
  }
}

TEST_F(TurretProjectileTest, BounceLimitRoundsHalvesToEven) {
  Build();
  StartQuietBattle();
  struct Case {
    double line;
    int limit;
  } cases[] = {{1, 1}, {2.5, 2}, {3.5, 4}, {2.6, 3}, {0, 0}};
  for (const Case& c : cases) {
    SetLine(TYPE::ATK, 11, c.line);
    TurretProjectile* shot = Shoot({4, -8, 0}, {1, 0, 0}, 1);
    EXPECT_EQ(shot->bounceLimit, c.limit) << c.line;
    EXPECT_EQ(shot->bounceCount, 0);
    EXPECT_TRUE(shot->hitEnemies.empty());
    scene->pool().Despawn(shot->gameObject());
  }
}

TEST_F(TurretProjectileTest, StackingCardRaisesRepeatedHitsOnOneEnemyByOnePercentEach) {
  Build(true);
  EquipCard("STACK_DAMAGE", 3);
  StartQuietBattle();
  EnemyController* e = Place(0, {0, 2, 0});
  e->HP = 1000;
  const float expected[] = {10, 10.1f, 10.201f, 10.30301f, 10.30301f};
  float before = e->HP;
  for (float damage : expected) {
    Shoot({0, 0.3f, 0}, {0, 1, 0}, 10);
    Seconds(0.5f);
    EXPECT_NEAR(before - e->HP, damage, 1e-3);
    before = e->HP;
  }
}

TEST_F(TurretProjectileTest, LeavesAtTheMapBounds) {
  Build();
  StartQuietBattle();
  Shoot({0, 0.3f, 0}, {1, 0, 0}, 10);
  Seconds(1.0f);
  EXPECT_EQ(ShotsInFlight(), 1u);
  Seconds(0.3f);  // 5.4 units to the right bound at 5 units a second
  EXPECT_EQ(ShotsInFlight(), 0u);
}

}  // namespace
