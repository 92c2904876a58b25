/*
 * Checks how fireballs circling the turret are counted, move, hit, hide and return, by running
 * real frames of a battle scene. A test builds the weapons, sets its upgrade lines and then calls
 * createFireballs, which takes the count from its line at that moment, so the order matters. The
 * helpers work back from a fireball's position to its angle or ellipse value, so motion is judged
 * by where it really is. Orbits are random: tests check ranges and changes, or write the axes
 * themselves where they need exact angles.
 */
#include "game/battle/weapons/Fireball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "WeaponFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace {

class FireballTest : public WeaponFixture {
 protected:
  // Degrees (0 to 360) of the fireball around its orbit centre, 0.25 above the turret.
  float AngleOf(const Fireball* f) const {
    const engine::Vector3 p = f->transform()->position() - turret->transform()->position();
    // atan2 answers from -180 to 180 degrees, so negative results are shifted up a full turn:
    // straight below the centre reads -90 and becomes 270.
    float a = std::atan2(p.y - Fireball::kOrbitLift, p.x) * 180.0f / std::numbers::pi_v<float>;
    return a < 0 ? a + 360 : a;
  }
  // 1 on the orbit's ellipse around center.
  static float EllipseValue(const Fireball* f, engine::Vector3 center) {
    // The centre is a parameter so that a test can hold the orbit against a turret position of its
    // choice.
    const engine::Vector3 p = f->transform()->position() - center;
    const float x = p.x / f->majorAxis;
    const float y = (p.y - Fireball::kOrbitLift) / f->minorAxis;
    return x * x + y * y;
  }
  Fireball* OneFireball() {
    SetLine(TYPE::SATELLITE, 0, 1);
    fireballs->createFireballs();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void. An
    // empty list gives null, which callers must check before going on.
    EXPECT_EQ(fireballs->fireBallList.size(), 1u);
    return fireballs->fireBallList.empty() ? nullptr : fireballs->fireBallList[0];
  }
  static bool Visible(const Fireball* f) { return f->mRen->enabled() && f->mCol->enabled() && !f->enemyIsHit; }
};

TEST_F(FireballTest, CountFollowsTheSatelliteLineAndPurchasesOnlyAdd) {
  BuildWeapons();
  // The steps run in order on one growing list. Halves go to the even neighbour: 2.5 gives 2, 4.5
  // gives 4, but 5.5 gives 6. The step from 3.4 down to 2 keeps the 3 fireballs already there.
  struct Step {
    double line;
    size_t count;
  } steps[] = {{0.4, 0}, {2.5, 2}, {3.4, 3}, {2, 3}, {4.5, 4}, {5.5, 6}};
  // Major axes from the step before. They are random, so an unchanged value shows that the
  // fireball was kept and not made anew.
  std::vector<float> axes;
  for (const Step& s : steps) {
    SetLine(TYPE::SATELLITE, 0, s.line);
    fireballs->createFireballs();
    ASSERT_EQ(fireballs->fireBallList.size(), s.count) << s.line;
    // The fireballs already flying keep their orbits.
    for (size_t i = 0; i < axes.size(); ++i) EXPECT_EQ(fireballs->fireBallList[i]->majorAxis, axes[i]) << s.line;
    axes.clear();
    for (const Fireball* f : fireballs->fireBallList) {
      axes.push_back(f->majorAxis);
      EXPECT_EQ(f->transform()->parent(), fireballs->transform());
    }
    Frames(1);
  }
  // Ids are copied first because the pointers must not be used once the fireballs are removed. The
  // list empties at once, while the objects are looked up after a further frame.
  std::vector<uint64_t> ids;
  for (const Fireball* f : fireballs->fireBallList) ids.push_back(f->gameObject()->id());
  fireballs->removeFireballs();
  EXPECT_TRUE(fireballs->fireBallList.empty());
  Frames(1);
  for (uint64_t id : ids) EXPECT_EQ(scene->FindById(id), nullptr);
  // A new battle starts from the line again.
  SetLine(TYPE::SATELLITE, 0, 2);
  fireballs->createFireballs();
  EXPECT_EQ(fireballs->fireBallList.size(), 2u);
}

TEST_F(FireballTest, OrbitsOnRandomEllipsesWithinRangeCounterClockwiseAndFollowsTheTurret) {
  BuildWeapons();
  SetLine(TYPE::SATELLITE, 0, 8);
  fireballs->createFireballs();
  // 100 * 1.35 / 25 = 5.4, the longest half-axis allowed at a range line of 100.
  const float r = 100 * 1.35f / 25;
  for (const Fireball* f : fireballs->fireBallList) {
    EXPECT_GE(f->duration, 5);
    EXPECT_LE(f->duration, 7);
    EXPECT_GE(f->majorAxis, 0.8f);
    EXPECT_LE(f->majorAxis, r);
    EXPECT_GE(f->minorAxis, 0.7f);
    EXPECT_LE(f->minorAxis, r);
  }
  std::vector<float> before;
  for (const Fireball* f : fireballs->fireBallList) before.push_back(AngleOf(f));
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    for (const Fireball* f : fireballs->fireBallList)
      EXPECT_NEAR(EllipseValue(f, turret->transform()->position()), 1, 0.01f);
  }
  for (size_t i = 0; i < before.size(); ++i) {
    float moved = AngleOf(fireballs->fireBallList[i]) - before[i];
    // A fireball that passes 0 degrees seems to jump back: from 350 to 40 reads as -310, and
    // adding 360 gives the true 50. This works because one second is well under half of a lap of 5
    // seconds or more.
    if (moved < -180) moved += 360;
    EXPECT_GT(moved, 0) << "fireball " << i << " runs clockwise";
  }
  // A moved turret is picked up at the next lap.
  const engine::Vector3 moved{1.0f, -0.5f, 0};
  turret->transform()->SetPosition(moved);
  // The longest lap is 7 seconds, so 14.2 covers two of them: whatever lap was under way at the
  // move has ended and one around the new centre has begun.
  Seconds(14.2f);
  for (const Fireball* f : fireballs->fireBallList) EXPECT_NEAR(EllipseValue(f, moved), 1, 0.01f);
}

TEST_F(FireballTest, FirstLapTakesItsShareOfTheLapTimeThenFullLapsFollow) {
  BuildWeapons();
  Fireball* f = OneFireball();
  ASSERT_NE(f, nullptr);
  f->majorAxis = f->minorAxis = 1;  // a circle: equal angles take equal times
  f->duration = 6;
  f->StartLap(270);
  EXPECT_NEAR(AngleOf(f), 270, 0.01f);
  // A 6 second lap turns 60 degrees a second. From 270 the first lap has 90 degrees left, a
  // quarter, so it lasts 1.5 seconds: after 0.75 it stands at 270 + 45 = 315. The full lap then
  // starts at 0 and reaches about 90 after another 1.5 seconds. The tolerance of 2 degrees is two
  // frames of motion.
  struct Check {
    float seconds;  // since the lap began
    float angle;
  } checks[] = {{0.75f, 315}, {1.45f, 357}, {1.5f + 1.5f, 89.75f}, {1.5f + 3.0f, 179.5f}};
  float elapsed = 0;
  for (const Check& c : checks) {
    // Check times count from the start of the lap, so just the difference to the previous check is
    // run.
    Seconds(c.seconds - elapsed);
    elapsed = c.seconds;
    EXPECT_NEAR(AngleOf(f), c.angle, 2.0f) << c.seconds;
  }
}

TEST_F(FireballTest, HitsTheFirstEnemyTouchedOnceThenHidesAndComesBackOnANewOrbit) {
  BuildWeapons();
  SetLine(TYPE::ATK, 1, 25);  // a small orbit, so the fireball moves little per frame
  SetLine(TYPE::SATELLITE, 1, 7);
  SetLine(TYPE::SATELLITE, 2, 1.5);
  Fireball* f = OneFireball();
  ASSERT_NE(f, nullptr);
  const engine::Vector3 at = f->transform()->position();
  // Both enemies stand on the same spot, so the fireball touches them in the same frame and has to
  // pick one. With a damage line of 7 that one drops from 20 to 13.
  EnemyController* first = Place(0, at);
  EnemyController* second = Place(0, at);
  Frames(1);
  EXPECT_FLOAT_EQ(first->HP, 13);
  EXPECT_FLOAT_EQ(second->HP, 20) << "a fireball burns one enemy per contact";
  // A satellite hit stuns for satellite line 2.
  EXPECT_TRUE(first->isStunned);
  EXPECT_FLOAT_EQ(first->stunnedTimeLimit, 1.5f);
  EXPECT_TRUE(f->enemyIsHit);
  EXPECT_FALSE(f->mRen->enabled());
  EXPECT_FALSE(f->mCol->enabled());
  EXPECT_EQ(scene->pool().SpawnedCount(WeaponScene::kFireballHitFxTemplate), 1u);

  const float oldMajor = f->majorAxis;
  // Still hidden after 0.9 seconds, and shown again once 0.15 more have passed: the pause lasts
  // about a second. The second enemy has not moved, so its full health shows that a hidden
  // fireball does not burn.
  Seconds(0.9f);
  EXPECT_FALSE(Visible(f));
  EXPECT_FLOAT_EQ(second->HP, 20);
  Seconds(0.15f);
  EXPECT_TRUE(Visible(f));
  EXPECT_NE(f->majorAxis, oldMajor);
  EXPECT_FLOAT_EQ(first->HP, 13);
}

TEST_F(FireballTest, ContactsWhilePausedOrLostDoNothing) {
  BuildWeapons();
  SetLine(TYPE::ATK, 1, 25);
  SetLine(TYPE::SATELLITE, 1, 7);
  Fireball* f = OneFireball();
  ASSERT_NE(f, nullptr);
  for (GAME_STATE state : {GAME_STATE::PAUSING, GAME_STATE::GAME_OVER}) {
    gm->currentState = state;
    EnemyController* enemy = Place(0, f->transform()->position());
    Frames(1);
    EXPECT_FLOAT_EQ(enemy->HP, 20) << GameStateName(state);
    EXPECT_TRUE(Visible(f)) << GameStateName(state);
    // Cleared away so that the next state is tested with its own enemy alone on the fireball.
    Teleport(enemy, {0, -9, 0});
  }
}

TEST_F(FireballTest, BossCardPassesThroughOthersWhileTheBossLivesAndMultipliesItsDamage) {
  BuildWeapons(true);
  EquipCard("SAT_BOSS", 3);
  SetLine(TYPE::ATK, 1, 25);
  SetLine(TYPE::SATELLITE, 1, 7);
  Fireball* f = OneFireball();
  ASSERT_NE(f, nullptr);
  // Enemy type 2 is the boss. It waits at y = -9, far outside an orbit of at most 1.35, so it is
  // alive but out of reach while the walker is tried.
  EnemyController* boss = Place(2, {0, -9, 0});
  ASSERT_TRUE(gm->isBossAlive);

  EnemyController* walker = Place(0, f->transform()->position());
  Frames(1);
  EXPECT_FLOAT_EQ(walker->HP, 20);
  EXPECT_TRUE(Visible(f));

  Teleport(boss, f->transform()->position());
  Frames(1);
  // The card's value multiplies the damage line: 7 * 3 = 21, which leaves 179 of 200.
  EXPECT_FLOAT_EQ(boss->HP, 200 - 7 * 3);
  EXPECT_FALSE(Visible(f));

  boss->Damage(1000, ATTACK_ORIGIN::TURRET);
  ASSERT_FALSE(gm->isBossAlive);
  // Waits out the second of hiding after the boss hit, since a hidden fireball could not strike
  // the next enemy.
  Seconds(1.1f);
  ASSERT_TRUE(Visible(f));
  Teleport(walker, {0, 9, 0});
  EnemyController* next = Place(0, f->transform()->position());
  Frames(1);
  EXPECT_FLOAT_EQ(next->HP, 13) << "with the boss dead the fireball hits anything at plain damage";
}

TEST_F(FireballTest, PoisonTrailShowsOnlyWithItsCardWhileTheFireballIsVisible) {
  BuildWeapons(true);
  Fireball* f = OneFireball();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->poisonTrail, nullptr);
  Frames(1);
  EXPECT_FALSE(f->poisonTrail->activeSelf());
  EquipCard("SAT_TRAIL", 0.5);
  Frames(1);
  EXPECT_TRUE(f->poisonTrail->activeSelf());
  f->Hide();
  Frames(1);
  EXPECT_FALSE(f->poisonTrail->activeSelf());
  // No frame runs between Show and the check: Show itself must set the trail by the card, without
  // waiting for the next update.
  f->Show();
  EXPECT_TRUE(f->poisonTrail->activeSelf());
  RemoveCard("SAT_TRAIL");
  f->Show();
  EXPECT_FALSE(f->poisonTrail->activeSelf()) << "a fireball shown without the card has no trail, even for a frame";
}

}  // namespace
