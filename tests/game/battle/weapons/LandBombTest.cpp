/*
 * Checks where land mines are laid around the turret, what sets them off, whom the blast hurts and
 * how they come back. CreateLandBombs takes the count from its upgrade line and tops up the list;
 * a mine then goes from armed to hidden and, about a second later, to armed at a new place. A mine
 * that finds no room stays in the list, hidden and without a place, and tries again later.
 * Placement is random, so the tests check the rules of distance and spacing instead of fixed
 * positions.
 */
#include "game/battle/weapons/LandBomb.h"

#include <gtest/gtest.h>

#include <vector>

#include "WeaponFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace {

class LandBombTest : public WeaponFixture {
 protected:
  // Armed needs the place, the sprite, the collider and the cleared hit flag together; a mine
  // waiting for room or hidden after a blast fails it.
  static bool Armed(const LandBomb* m) { return m->hasPlace() && m->mRen->enabled() && m->mCol->enabled() && !m->enemyIsHit; }
  // Looks at the direct children, and is also true for a mine that has none.
  static bool ChildrenActive(const LandBomb* m) {
    for (const engine::Transform* child : m->transform()->children())
      if (!child->gameObject()->activeSelf()) return false;
    return true;
  }
  // Every mine that has a place lies in the ring around the turret, clear of every other mine.
  void ExpectValidPlaces(float r) {
    const engine::Vector3 t = turret->transform()->position();
    const auto& list = mines->landBombsList;
    for (size_t i = 0; i < list.size(); ++i) {
      const LandBomb* m = list[i];
      // Mines still waiting hold a zero spawn point, which would fail the distance test, so they
      // are skipped here and as partners below.
      if (!m->hasPlace()) continue;
      // The spawn point is an offset from the turret, not a world position. The turret's position
      // and a small lift are added to get where the mine really lies.
      const engine::Vector3 sp = m->SpawnPoint();
      EXPECT_EQ(sp.z, 0);
      EXPECT_GT(sp.xy().Magnitude(), LandBomb::kMinTurretDistance) << i;
      EXPECT_LE(sp.xy().Magnitude(), r + 1e-5f) << i;
      const engine::Vector3 p = m->transform()->position();
      EXPECT_NEAR(p.x, t.x + sp.x, 1e-5f);
      EXPECT_NEAR(p.y, t.y + sp.y + LandBomb::kPlaceLift, 1e-5f);
      // Starting at i + 1 compares each pair once and keeps a mine from being measured against
      // itself.
      for (size_t j = i + 1; j < list.size(); ++j)
        if (list[j]->hasPlace())
          EXPECT_GT(engine::Vector2::Distance(sp.xy(), list[j]->SpawnPoint().xy()), LandBomb::kMinSpacing) << i << "," << j;
    }
  }
  LandBomb* OneMine() {
    SetLine(TYPE::SATELLITE, 3, 1);
    mines->CreateLandBombs();
    EXPECT_EQ(mines->landBombsList.size(), 1u);
    return mines->landBombsList.empty() ? nullptr : mines->landBombsList[0];
  }
};

TEST_F(LandBombTest, MinesLieWithinRangeAwayFromTheTurretAndFromEachOther) {
  BuildWeapons();
  const float r = 100 * 1.35f / 25;
  // A line of 2.5 gives 2 mines. The two runs of 30 differ in their seed alone, to try the spacing
  // rule on two crowded layouts.
  struct Case {
    double line;
    size_t count;
    uint64_t seed;
  } cases[] = {{3, 3, 1}, {2.5, 2, 2}, {30, 30, 3}, {30, 30, 4}};
  for (const Case& c : cases) {
    // A fixed seed makes a failing layout repeatable; the seed is printed when a mine is not
    // armed.
    engine::Random::InitState(c.seed);
    mines->ClearLandBombs();
    // One frame lets the cleared mines leave the manager's children. Without it the child count
    // below would include them.
    Frames(1);
    SetLine(TYPE::SATELLITE, 3, c.line);
    mines->CreateLandBombs();
    ASSERT_EQ(mines->landBombsList.size(), c.count) << c.line;
    ASSERT_EQ(mines->transform()->children().size(), c.count) << "the cleared mines are gone";
    for (const LandBomb* m : mines->landBombsList) EXPECT_TRUE(Armed(m)) << c.seed;
    ExpectValidPlaces(r);
  }
}

TEST_F(LandBombTest, RaisingTheCountAddsMinesAndLeavesTheOthersWhereTheyAre) {
  BuildWeapons();
  SetLine(TYPE::SATELLITE, 3, 2);
  mines->CreateLandBombs();
  ASSERT_EQ(mines->landBombsList.size(), 2u);
  const engine::Vector3 a = mines->landBombsList[0]->transform()->position();
  const engine::Vector3 b = mines->landBombsList[1]->transform()->position();
  Frames(10);
  SetLine(TYPE::SATELLITE, 3, 3);
  mines->CreateLandBombs();
  ASSERT_EQ(mines->landBombsList.size(), 3u);
  // Exact equality is intended: adding a mine must not touch the old ones, not even by rounding.
  EXPECT_EQ(mines->landBombsList[0]->transform()->position(), a);
  EXPECT_EQ(mines->landBombsList[1]->transform()->position(), b);
  SetLine(TYPE::SATELLITE, 3, 1);
  mines->CreateLandBombs();
  EXPECT_EQ(mines->landBombsList.size(), 3u) << "a lower count never removes mines";
  ExpectValidPlaces(100 * 1.35f / 25);
}

TEST_F(LandBombTest, AnEnemyStepsOnAMineAndTheBlastHitsEveryEnemyInItsRadius) {
  BuildWeapons();
  SetLine(TYPE::SATELLITE, 2, 1.5);
  SetLine(TYPE::SATELLITE, 4, 6);
  SetLine(TYPE::SATELLITE, 5, 25);  // a blast radius of 1.35
  LandBomb* mine = OneMine();
  ASSERT_NE(mine, nullptr);
  const engine::Vector3 p = mine->transform()->position();
  const engine::Vector3 oldPlace = mine->SpawnPoint();
  EnemyController* inBlast = Place(0, p + engine::Vector3{0.8f, 0, 0});    // in the blast, not touching
  EnemyController* outOfBlast = Place(0, p + engine::Vector3{2.0f, 0, 0});     // out of the blast
  EnemyController* walker = Place(0, p + engine::Vector3{0.1f, 0, 0});  // on the mine
  // One frame is enough for contact, blast and hiding, so all the results below are read at once.
  Frames(1);
  EXPECT_FLOAT_EQ(walker->HP, 14);
  EXPECT_FLOAT_EQ(inBlast->HP, 14);
  EXPECT_FLOAT_EQ(outOfBlast->HP, 20);
  EXPECT_TRUE(walker->isStunned) << "a blast stuns like every satellite weapon";
  EXPECT_TRUE(mine->enemyIsHit);
  EXPECT_FALSE(mine->mRen->enabled());
  EXPECT_FALSE(mine->mCol->enabled());
  EXPECT_FALSE(ChildrenActive(mine));
  EXPECT_EQ(scene->pool().SpawnedCount(WeaponScene::kLandBombExplosionTemplate), 1u);

  // Hidden, it sets nothing off.
  EnemyController* late = Place(0, p);
  // Ten frames are a sixth of a second, well before the mine is armed again, so the late enemy
  // stands on a mine that is still hidden.
  Frames(10);
  EXPECT_FLOAT_EQ(late->HP, 20);
  // Both move beyond the 5.4 range in which mines are laid, so they cannot step on the new place.
  Teleport(late, {0, -9, 0});
  Teleport(walker, {0, -8.5f, 0});

  Seconds(1.0f);
  EXPECT_TRUE(Armed(mine));
  EXPECT_TRUE(ChildrenActive(mine));
  EXPECT_NE(mine->SpawnPoint(), oldPlace) << "armed again at a new place";
  EXPECT_EQ(mine->animator->currentState(), LandBomb::kShowState);
  ExpectValidPlaces(100 * 1.35f / 25);
}

TEST_F(LandBombTest, AnEnemyWithNoHealthLeftDoesNotSetItOff) {
  BuildWeapons();
  SetLine(TYPE::SATELLITE, 4, 6);
  SetLine(TYPE::SATELLITE, 5, 25);
  LandBomb* mine = OneMine();
  ASSERT_NE(mine, nullptr);
  // Stands 0.8 away, inside the 1.35 blast but off the mine. It serves as the detector: had the
  // mine gone off, it would have lost 6 health.
  EnemyController* bystander = Place(0, mine->transform()->position() + engine::Vector3{0.8f, 0, 0});
  EnemyController* spent = Place(0, mine->transform()->position());
  // Health is written directly instead of through Damage, so the enemy is still on the mine when
  // the contact is judged.
  spent->HP = 0;
  Frames(1);
  EXPECT_TRUE(Armed(mine));
  EXPECT_FLOAT_EQ(bystander->HP, 20);
}

TEST_F(LandBombTest, WithoutFreeRoomTheSearchGivesUpAndTheMineWaitsHiddenUntilRoomAppears) {
  BuildWeapons();
  SetLine(TYPE::SATELLITE, 4, 6);
  // A line of 5 reaches 5 * 1.35 / 25 = 0.27, inside the minimum distance, so no mine fits. A line
  // of 13 reaches 0.702, which leaves a ring about 0.2 wide: some of the 60 may fit, but not all.
  struct Case {
    double rangeLine;  // 5: the whole range lies within 0.5 of the turret; 13: a ring too thin for 60 mines
    double count;
    bool nonePlaced;
  } cases[] = {{5, 1, true}, {13, 60, false}};
  for (const Case& c : cases) {
    mines->ClearLandBombs();
    Frames(1);
    SetLine(TYPE::ATK, 1, c.rangeLine);
    SetLine(TYPE::SATELLITE, 3, c.count);
    mines->CreateLandBombs();  // returns: the search is bounded
    ASSERT_EQ(mines->landBombsList.size(), static_cast<size_t>(c.count));
    size_t waiting = 0;
    for (const LandBomb* m : mines->landBombsList) {
      if (m->hasPlace()) continue;
      ++waiting;
      EXPECT_FALSE(m->mRen->enabled());
      EXPECT_FALSE(m->mCol->enabled());
      // The zero point matters for spacing: a leftover place from a failed search would block
      // ground that no mine occupies.
      EXPECT_EQ(m->SpawnPoint(), engine::Vector3{}) << "a mine without a place keeps none from the others";
    }
    EXPECT_GT(waiting, 0u) << c.rangeLine;
    if (c.nonePlaced) EXPECT_EQ(waiting, mines->landBombsList.size());
    ExpectValidPlaces(static_cast<float>(c.rangeLine) * 1.35f / 25);

    // An enemy where a waiting mine sits sets nothing off, and the mines keep waiting.
    const LandBomb* waitingMine = nullptr;
    for (const LandBomb* m : mines->landBombsList)
      if (!waitingMine && !m->hasPlace()) waitingMine = m;
    ASSERT_NE(waitingMine, nullptr);
    EnemyController* enemy = Place(0, waitingMine->transform()->position());
    // Long enough for at least two tries of about a second, so the mines are seen to fail again
    // and not merely to sit between tries.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(enemy->HP, 20);
    Teleport(enemy, {0, -9, 0});
    size_t stillWaiting = 0;
    for (const LandBomb* m : mines->landBombsList) stillWaiting += m->hasPlace() ? 0 : 1;
    // Asks for some mines still waiting, not the same number, because a retry in the thin ring may
    // find a gap.
    EXPECT_GT(stillWaiting, 0u);

    // With room, every waiting mine finds its place on its next try.
    SetLine(TYPE::ATK, 1, 100);
    // Slightly more than the second between tries, so each waiting mine has had one since the
    // range grew to 5.4.
    Seconds(1.05f);
    for (const LandBomb* m : mines->landBombsList) EXPECT_TRUE(Armed(m)) << c.rangeLine;
    ExpectValidPlaces(100 * 1.35f / 25);
  }
}

}  // namespace

// The bomb-slow card acts on the land bombs' hits: a blast still stuns, and once the stun ends the
// enemy walks on slower, once more for every blast it survived.
TEST_F(LandBombTest, WithTheBombSlowCardABlastStunsThenSlows) {
  // The fixture sets enemy speed to 0, which would hide a slowdown. The speed is changed in the
  // config before the scene is built and the enemy placed.
  for (Enemy& e : config.enemies.enemyList) e.moveSpeed = 20;
  BuildWeapons(true);
  EquipCard("BOMB_SLOW", 0.5);
  // The lines must be set before StartBattle, because that call lays the mine from the count line.
  SetLine(TYPE::SATELLITE, 2, 0.5);  // stun seconds
  SetLine(TYPE::SATELLITE, 4, 1);
  SetLine(TYPE::SATELLITE, 5, 25);
  SetLine(TYPE::SATELLITE, 3, 1);
  StartBattle();  // lays the battle's one mine
  // A silent turret keeps its shots from hurting the enemy, so what happens to it comes from the
  // mine.
  turret->SetEnabled(false);
  ASSERT_EQ(mines->landBombsList.size(), 1u);
  LandBomb* mine = mines->landBombsList[0];
  EnemyController* enemy = Place(0, mine->transform()->position() + engine::Vector3{0.1f, 0, 0});
  Frames(1);
  ASSERT_TRUE(enemy->isStunned);
  // The slow is counted in the frame of the blast, while the stun still holds the speed at 0. Once
  // the 0.5 seconds are over, the count takes effect: 20 * 0.5 = 10.
  EXPECT_EQ(enemy->bombSlowCount, 1);
  EXPECT_FLOAT_EQ(enemy->moveSpeed, 0) << "stunned first";
  Seconds(0.6f);
  EXPECT_FALSE(enemy->isStunned);
  EXPECT_FLOAT_EQ(enemy->moveSpeed, 10) << "then slowed by the card";

  // The second half uses a fresh enemy, since the first one already carries a slow count from its
  // own blast.
  RemoveCard("BOMB_SLOW");
  Teleport(enemy, {0, -8, 0});
  EnemyController* plain = Place(0, {0, 8, 0});
  Seconds(1.2f);  // the mine is armed again somewhere else
  ASSERT_TRUE(Armed(mine));
  Teleport(plain, mine->transform()->position() + engine::Vector3{0.1f, 0, 0});
  Frames(1);
  EXPECT_TRUE(plain->isStunned);
  EXPECT_EQ(plain->bombSlowCount, 0) << "without the card a blast only stuns";
}
