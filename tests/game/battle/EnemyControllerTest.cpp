/*
 * Puts a few enemies at chosen points in a small battle and checks their stats, approach, attacks,
 * damage side effects, death, rewards and pictures. A test changes config first, since Build turns
 * it into the battle, then sets upgrade lines, cards or research, starts the battle, and places
 * enemies with Place. After that Frames and Seconds move the clock, and the test calls Damage
 * itself. Chances are set to 0 or 1, so that a roll has a certain outcome and the expected numbers
 * are exact.
 */
#include "game/battle/EnemyController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/EnemyProjectile.h"

namespace {

class EnemyControllerTest : public BattleFixture {
 protected:
  // A battle whose turret stands by, so only the test hits the enemies.
  void StartQuietBattle() {
    StartBattle();
    // Disabled, the turret can still be hit, and the strike tests read the enemies' blows from
    // turret->HP.
    turret->SetEnabled(false);
  }
};

TEST_F(EnemyControllerTest, StatsGrowPerWaveAndKillCoinsRiseInSteps) {
  // Health and attack grow by 10% a wave, compounded, and kill coins rise by 2 every 5 waves. Wave
  // 2 gives 100 * 1.1 * 1.1 = 121 health; wave 4 still pays the base 3 coins, wave 5 pays 5 and
  // wave 10 pays 3 + 2 * 2 = 7.
  config.common = {0.1f, 0.1f, 5, 2};
  config.enemies.enemyList[0].hp = 100;
  config.enemies.enemyList[0].atk = 10;
  Build();
  StartQuietBattle();
  struct Case {
    int wave;
    float hp, atk;
    int coins;
  } cases[] = {{0, 100, 10, 3}, {2, 121, 12.1f, 3}, {4, 146.41f, 14.641f, 3}, {5, 161.051f, 16.1051f, 5}, {10, 259.374f, 25.9374f, 7}};
  for (const Case& c : cases) {
    // An enemy takes its stats from the current wave when it is placed, so the wave must be set
    // first.
    generator->currentWave = c.wave;
    EnemyController* e = Place(0, {0, 8, 0});
    EXPECT_NEAR(e->HP, c.hp, 1e-2) << c.wave;
    EXPECT_FLOAT_EQ(e->HP_Init, e->HP) << c.wave;
    EXPECT_NEAR(e->attack, c.atk, 1e-3) << c.wave;
    EXPECT_EQ(e->baseKillCoin, c.coins) << c.wave;
  }
}

TEST_F(EnemyControllerTest, InitEnemyFacesTheTurretAndSetsItsRangeByKind) {
  Build();
  StartQuietBattle();
  // From (-3, 4) the turret at the origin is 5 units away, so the direction is (3, -4) / 5 = (0.6,
  // -0.8). A positive x scale faces right, a negative one mirrors the enemy to face left.
  EnemyController* left = Place(0, {-3, 4, 0});
  EnemyController* right = Place(1, {3, 4, 0});
  EXPECT_EQ(left->currentState, EnemyController::STATE::MOVE);
  EXPECT_GT(left->transform()->localScale.x, 0);
  EXPECT_LT(right->transform()->localScale.x, 0);
  EXPECT_FLOAT_EQ(left->attackRange, gm->enemyAttackRange);
  // This comes to 2.7 units, the distance at which the ranged enemy stops in the shooting test
  // below.
  EXPECT_FLOAT_EQ(right->attackRange, 50 * 1.35f / 25);
  EXPECT_NEAR(left->moveDir.x, 0.6f, 1e-5);
  EXPECT_NEAR(left->moveDir.y, -0.8f, 1e-5);
  EXPECT_EQ(right->healthBar, nullptr);  // made at the first hit
  right->Damage(1, ATTACK_ORIGIN::ENEMY);
  ASSERT_NE(right->healthBar, nullptr);
  EXPECT_TRUE(right->healthBar->activeSelf());
  EXPECT_EQ(right->healthBar->transform()->localScale.x, -1);  // unflipped under a mirrored enemy
  EXPECT_EQ(left->gameObject()->tag, "Enemy");
}

TEST_F(EnemyControllerTest, WalksIntoRangeThenStrikesOnItsInterval) {
  Build();
  StartQuietBattle();
  EnemyController* e = Place(0, {0, 2, 0});
  Seconds(1.0f);  // one unit a second: 1 unit from the turret, range 0.5
  EXPECT_EQ(e->currentState, EnemyController::STATE::MOVE);
  // The 1.5 units from 2 down to the range of 0.5 take 1.5 s, so at 1.55 s the enemy has just
  // stopped. The lower bound of 0.45 shows that it does not walk on into the turret.
  Seconds(0.55f);
  EXPECT_EQ(e->currentState, EnemyController::STATE::ATTACK);
  const float distance = e->transform()->position().Magnitude();
  EXPECT_LE(distance, 0.5f);
  EXPECT_GT(distance, 0.45f);
  // The blow lands 0.15 s after the strike starts (the clock is past 1 / atkSpeed), then one a second.
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(turret->HP, 95);
  Seconds(0.7f);
  EXPECT_FLOAT_EQ(turret->HP, 95);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(turret->HP, 90);
}

TEST_F(EnemyControllerTest, RangedEnemyShootsFromItsRange) {
  Build();
  StartQuietBattle();
  EnemyController* archer = Place(1, {0, 4, 0});
  Seconds(1.55f);  // 4 -> 2.7 units, then the first shot
  EXPECT_EQ(archer->currentState, EnemyController::STATE::ATTACK);
  EXPECT_NEAR(archer->transform()->position().y, 2.7f, 0.05f);
  // The shot is in flight but has not arrived, so the turret still has its full 100. It loses 4 on
  // impact, while the archer keeps its distance.
  EXPECT_FLOAT_EQ(turret->HP, 100);
  EXPECT_EQ(scene->pool().SpawnedCount("Prefabs/EnemyProjectile"), 1u);
  Seconds(1.2f);  // 2.1 units a second
  EXPECT_FLOAT_EQ(turret->HP, 96);
  EXPECT_NEAR(archer->transform()->position().y, 2.7f, 0.05f);
}

// A blow of 5 is cut by the defence share first, and the returned share is taken from what is
// left: 5 * (1 - 0.4) = 3 for the turret and 3 * 0.5 = 1.5 for the enemy. A dodge cancels both.
TEST_F(EnemyControllerTest, StrikesMeetDefenceDodgeAndDamageReturn) {
  struct Case {
    double defence, dodge, returnChance, returnShare;
    float turretLoss, enemyLoss;
  } cases[] = {
      {0, 0, 0, 0, 5, 0},
      {0.4, 0, 0, 0, 3, 0},
      {0, 1, 0, 0, 0, 0},
      {0.4, 0, 1, 0.5, 3, 1.5f},  // the reduced attack is returned
      {0, 1, 1, 0.5, 0, 0},       // nothing to return after a dodge
  };
  for (const Case& c : cases) {
    Build();
    SetLine(TYPE::HP, 2, c.defence);
    SetLine(TYPE::HP, 3, c.dodge);
    SetLine(TYPE::HP, 4, c.returnChance);
    SetLine(TYPE::HP, 5, c.returnShare);
    StartQuietBattle();
    EnemyController* e = Place(0, {0, 0.4f, 0});
    // Placed inside its range, the enemy still waits out its first interval of 1 s, and the blow
    // lands 0.15 s later. So 1.2 s holds exactly one blow; in the walking test that interval had
    // already run out on the way.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(100 - turret->HP, c.turretLoss) << c.defence << " " << c.dodge << " " << c.returnChance;
    EXPECT_FLOAT_EQ(20 - e->HP, c.enemyLoss) << c.defence << " " << c.dodge << " " << c.returnChance;
  }
}

TEST_F(EnemyControllerTest, EachOriginHasItsOwnSideEffects) {
  // The damage is 4 for each origin, and the columns say which extras come with it. A stun by the
  // turret lasts the 2 set on the ATK line, while satellite and bomb stuns take the 3 from the
  // SATELLITE line. Life leak heals half the damage, 2, and only for turret hits.
  struct Case {
    ATTACK_ORIGIN origin;
    bool stunned;
    float stunLimit;
    bool slowed, knockedBack, pushedBack;
    float heal;
    int bombSlows;
  } cases[] = {
      {ATTACK_ORIGIN::TURRET, true, 2, true, true, false, 2, 0},
      {ATTACK_ORIGIN::SATELLITE, true, 3, false, false, false, 0, 0},
      {ATTACK_ORIGIN::REVIVE, false, 0, false, false, true, 0, 0},
      {ATTACK_ORIGIN::SHIELD_EXPLOSION, false, 0, false, false, true, 0, 0},
      {ATTACK_ORIGIN::BOMB, true, 3, false, false, false, 0, 1},
      {ATTACK_ORIGIN::BOUNCE, false, 0, false, false, false, 0, 0},
      {ATTACK_ORIGIN::REFLECT, false, 0, false, false, false, 0, 0},
      {ATTACK_ORIGIN::ENEMY, false, 0, false, false, false, 0, 0},
      {ATTACK_ORIGIN::DEAD_EXPLOSION, false, 0, false, false, false, 0, 0},
      {ATTACK_ORIGIN::SATELLITE_POISON, false, 0, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Tests that equip a card pass true as the first argument of Build, and tests that set
    // research pass true as the second.
    Build(true);
    EquipCard("BOMB_SLOW", 0.5);
    gm->turretUnlockAtkLevel = 2;
    // With each chance at 1, a missing effect means that the origin does not allow it, not that a
    // roll failed.
    SetLine(TYPE::ATK, 13, 1);  // stun
    SetLine(TYPE::ATK, 14, 2);
    SetLine(TYPE::ATK, 15, 1);  // slow
    SetLine(TYPE::ATK, 16, 0.5);
    SetLine(TYPE::ATK, 17, 1);  // knock-back
    SetLine(TYPE::HP, 6, 0.5);  // life leak
    SetLine(TYPE::SATELLITE, 2, 3);
    StartQuietBattle();
    // Half health leaves room for the healing to show; a full turret would hide it at the maximum.
    turret->HP = 50;
    EnemyController* e = Place(0, {0, 5, 0});
    e->Damage(4, c.origin);
    const char* name = AttackOriginName(c.origin);
    EXPECT_FLOAT_EQ(e->HP, 16) << name;
    EXPECT_EQ(e->isStunned, c.stunned) << name;
    if (c.stunned) EXPECT_FLOAT_EQ(e->stunnedTimeLimit, c.stunLimit) << name;
    EXPECT_EQ(e->isSlowDown, c.slowed) << name;
    EXPECT_EQ(e->isBeingKnockedBack, c.knockedBack) << name;
    EXPECT_EQ(e->isBeingPushedBack, c.pushedBack) << name;
    EXPECT_FLOAT_EQ(turret->HP, 50 + c.heal) << name;
    EXPECT_EQ(e->bombSlowCount, c.bombSlows) << name;
    EXPECT_TRUE(e->healthBar->activeSelf()) << name;
    EXPECT_FLOAT_EQ(e->healthBarFill->localScale.x, 0.8f) << name;
  }
}

TEST_F(EnemyControllerTest, DamageNumbersShowTwoDecimalsOnlyWhenThereAreAny) {
  Build();
  std::vector<std::string> texts;
  // The number must appear 0.25 above the enemy at y = 5, hence the check for 5.25, which a float
  // holds exactly.
  engine::Connection link = generator->damageShown.Connect([&](const std::string& text, FloatingTextKind kind, engine::Vector3 at) {
    texts.push_back((kind == FloatingTextKind::ATTACK ? "ATTACK " : "other ") + text + (at.y == 5.25f ? "" : " misplaced"));
  });
  StartQuietBattle();
  EnemyController* e = Place(0, {0, 5, 0});
  // With its usual 20 health the enemy would die at the second hit. With 1000 the first three hits
  // leave 975.4, so only the last one kills, and its number still shows the full 1234 and not the
  // health that was left.
  e->HP = 1000;
  for (float damage : {12.5f, 12.0f, 0.1f, 1234.0f}) e->Damage(damage, ATTACK_ORIGIN::SATELLITE_POISON);
  const std::vector<std::string> expected = {"ATTACK 12.50", "ATTACK 12", "ATTACK 0.10", "ATTACK 1234"};
  EXPECT_EQ(texts, expected);
}

TEST_F(EnemyControllerTest, DeadHitKillsOnlyOrdinaryEnemiesHitByTheTurretFromTier9) {
  // The first row kills; the others each change one thing, the kind to a boss, the origin or the
  // tier, and the enemy survives.
  struct Case {
    int kind, tier;
    ATTACK_ORIGIN origin;
    bool dies;
  } cases[] = {
      {0, 9, ATTACK_ORIGIN::TURRET, true},   {2, 9, ATTACK_ORIGIN::TURRET, false},
      {0, 9, ATTACK_ORIGIN::BOUNCE, false},  {0, 9, ATTACK_ORIGIN::SATELLITE, false},
      {0, 8, ATTACK_ORIGIN::TURRET, false},
  };
  for (const Case& c : cases) {
    Build();
    gm->turretUnlockAtkLevel = c.tier;
    SetLine(TYPE::ATK, 18, 1);
    SetLine(TYPE::HP, 6, 1);
    StartQuietBattle();
    turret->HP = 10;
    EnemyController* e = Place(c.kind, {0, 5, 0});
    // One point of damage is far below the health of 20, so an ordinary enemy can die here only by
    // the dead hit.
    e->Damage(1, c.origin);
    EXPECT_EQ(e->IsDead(), c.dies) << c.kind << " " << c.tier << " " << AttackOriginName(c.origin);
    // The dead hit leaks the whole remaining health (20 - 0 here, capped at the maximum).
    if (c.dies) EXPECT_FLOAT_EQ(turret->HP, 30);
  }
}

TEST_F(EnemyControllerTest, DeathPaysCountsAndVanishesOnce) {
  // A rate of 1 makes the gold drop certain, which gives the 2 gold checked at the end.
  config.enemies.enemyList[0].killGoldRate = 1;
  Build();
  StartQuietBattle();
  const float coinsBefore = gm->currentCoin;
  EnemyController* e = Place(0, {0, 5, 0});
  // The enemy is destroyed later in the test and e must not be used after that, so its removal is
  // checked through the id.
  const uint64_t id = e->gameObject()->id();
  e->Damage(19.5f, ATTACK_ORIGIN::TURRET);
  EXPECT_FALSE(e->IsDead());
  e->Damage(0.5f, ATTACK_ORIGIN::TURRET);  // equal to the health left: lethal
  EXPECT_TRUE(e->IsDead());
  EXPECT_EQ(e->HP, 0);
  EXPECT_FALSE(e->collisionShape->enabled());
  e->Damage(5, ATTACK_ORIGIN::TURRET);  // a second lethal hit pays nothing more
  EXPECT_EQ(gm->currentKilledEnemy, 1);
  EXPECT_EQ(gm->currentKilledEnemyInWave, 1);
  EXPECT_TRUE(e->animDie);

  // The kill coins are in by 0.45 s, while the body is still there. The object goes 0.9 s after
  // death, so at 0.95 s both the scene and enemyList have let go of it.
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(gm->currentCoin, coinsBefore + 3);
  EXPECT_NE(scene->FindById(id), nullptr);
  Seconds(0.5f);
  EXPECT_EQ(scene->FindById(id), nullptr);
  EXPECT_TRUE(gm->enemyList.empty());
  EXPECT_FLOAT_EQ(gm->goldInGame, 2);
}

TEST_F(EnemyControllerTest, KillCountsAndBossesPayBonusDrops) {
  struct Case {
    const char* name;
    int kind, killedBefore;
    double killsLine, bossLine, per50Research;
    float gold, coins;
  } cases[] = {
      {"100th kill", 0, 99, 7, 0, 0, 7, 0},
      {"99th kill", 0, 98, 7, 0, 0, 0, 0},
      {"50th kill", 0, 49, 7, 0, 9, 0, 9},
      {"boss", 2, 0, 0, 4, 0, 4, 0},
  };
  for (const Case& c : cases) {
    Build(false, true);
    SetResearch("COIN_PER_50_KILL", c.per50Research);
    SetLine(TYPE::COIN, 2, c.killsLine);
    SetLine(TYPE::COIN, 3, c.bossLine);
    int bossPopUps = 0;
    engine::Connection link = generator->bossKilled.Connect([&] { ++bossPopUps; });
    StartQuietBattle();
    EnemyController* e = Place(c.kind, {0, 5, 0});
    EXPECT_EQ(gm->isBossAlive, c.kind == 2) << c.name;
    // Set just before the kill, which adds one: 99 becomes the 100th kill.
    gm->currentKilledEnemy = c.killedBefore;
    const float coinsBefore = gm->currentCoin;
    e->Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
    // This early the ordinary kill coins have not been paid yet, so the difference in currentCoin
    // holds bonus coins alone.
    Seconds(0.1f);  // bonus drops come at once when none came just before
    EXPECT_FLOAT_EQ(gm->goldInGame, c.gold) << c.name;
    EXPECT_FLOAT_EQ(gm->currentCoin - coinsBefore, c.coins) << c.name;
    EXPECT_EQ(bossPopUps, c.kind == 2 ? 1 : 0) << c.name;
    EXPECT_EQ(gm->currentKilledBoss, c.kind == 2 ? 1 : 0) << c.name;
    EXPECT_FALSE(gm->isBossAlive) << c.name;
  }
}

TEST_F(EnemyControllerTest, DeadExplosionHitsNeighboursWithinItsRadius) {
  Build();
  gm->turretUnlockAtkLevel = 10;
  SetLine(TYPE::ATK, 19, 1);
  SetLine(TYPE::ATK, 20, 0.5);
  StartQuietBattle();
  EnemyController* dying = Place(0, {0, 5, 0});
  // This one is about 0.22 units from the dying enemy and is hit; the one at 6.5 is 1.5 units away
  // and is not. The blast takes half of the starting 20, not half of the 100 dealt, so the
  // neighbour survives with 10.
  EnemyController* close = Place(0, {0.2f, 5.1f, 0});
  EnemyController* far = Place(0, {0, 6.5f, 0});
  Frames(1);
  const engine::Vector3 bodyBefore = dying->bodyParts[0]->transform()->position();
  dying->Damage(100, ATTACK_ORIGIN::SATELLITE);
  EXPECT_FLOAT_EQ(close->HP, 10);  // half of the exploding enemy's starting health
  EXPECT_FLOAT_EQ(far->HP, 20);
  Seconds(0.3f);
  const engine::Vector3 bodyAfter = dying->bodyParts[0]->transform()->position();
  EXPECT_NEAR(bodyAfter.x - bodyBefore.x, 0.5f, 0.01f);  // scattered by the explosion distance
  EXPECT_NEAR(bodyAfter.y - bodyBefore.y, 0.5f, 0.01f);
}

TEST_F(EnemyControllerTest, BodyShowsItsWalkStrikeAndDeathAndLeavesAnExplosionAlone) {
  // Kind 0 has its three pictures; kind 1 only its base one, which stands in for the missing frames.
  const std::filesystem::path folder = root / "Sprites" / "Enemies";
  std::filesystem::create_directories(folder);
  for (const char* name : {"Enemy_0", "Enemy_0_Walk2", "Enemy_0_Attack", "Enemy_1"})
    std::ofstream(folder / (std::string(name) + ".svg")) << R"(<svg width="8" height="8"/>)";
  const std::string base = "Sprites/Enemies/Enemy_0", step = base + "_Walk2", strike = base + "_Attack";
  Build();
  StartQuietBattle();
  // Two units from its range at one unit a second, the walker stays in its walk for the whole
  // first loop.
  EnemyController* walker = Place(0, {0, 2.5f, 0});
  EnemyController* archer = Place(1, {4, 4, 0});
  auto* body = walker->bodyParts[0]->GetComponent<engine::SpriteRenderer>();
  auto* archerBody = archer->bodyParts[0]->GetComponent<engine::SpriteRenderer>();
  const engine::Transform* bodyAt = body->transform();

  std::vector<std::string> shown;  // each change of picture once
  std::set<std::string> archerShown;
  float highestBob = 0;
  for (int i = 0; i < 66; ++i) {  // 1.1 s: nearly two 0.6 s walk cycles
    Frames(1);
    // Repeats are dropped, so the list holds changes only. Each picture lasts 0.3 s, with changes
    // at 0.3, 0.6 and 0.9 s; the loop ends at 1.1 s, before the next one, which leaves exactly
    // four entries.
    if (shown.empty() || shown.back() != body->sprite) shown.push_back(body->sprite);
    archerShown.insert(archerBody->sprite);
    highestBob = std::max(highestBob, bodyAt->localPosition.y);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{base, step, base, step}));
  EXPECT_EQ(archerShown, (std::set<std::string>{"Sprites/Enemies/Enemy_1"}));
  EXPECT_GT(highestBob, 0.01f);

  // In range after 2 s; the strike shows its own picture and lunges down at the turret below.
  float lowest = 0, widest = 0;
  bool struck = false;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    // Frames with another picture are skipped, so that the bobbing of the walk cannot pass for a
    // lunge or a stretch.
    if (body->sprite != strike) continue;
    struck = true;
    lowest = std::min(lowest, bodyAt->localPosition.y);
    widest = std::max(widest, bodyAt->localScale.x);
  }
  EXPECT_TRUE(struck);
  EXPECT_LT(lowest, -0.05f);
  EXPECT_GT(widest, 1.1f);

  walker->Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
  // Halfway through the 0.9 s of dying, the body must be well into its fall and partly faded. The
  // second wait ends at 0.85 s, just before the object is removed, since body and bodyAt point
  // into it.
  Seconds(0.45f);
  EXPECT_EQ(body->sprite, base);
  EXPECT_GT(std::fabs(bodyAt->localRotation), 60);
  EXPECT_LT(bodyAt->localScale.y, 0.9f);
  EXPECT_LT(body->color.a, 0.85f);
  EXPECT_GT(body->color.a, 0.5f);
  Seconds(0.4f);
  EXPECT_LT(body->color.a, 0.2f) << "all but gone as it vanishes";

  // A dead explosion scatters the body: no fall, shrink or fade fights it.
  gm->turretUnlockAtkLevel = 10;
  // Set only now, so that the walker died the ordinary way and the archer is the first to explode.
  SetLine(TYPE::ATK, 19, 1);
  const engine::Vector3 seen = archerBody->transform()->position();  // wherever its pose had it
  archer->Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
  Seconds(0.3f);
  // Measured from where the body was last seen, because the walking pose had already moved it off
  // its rest position.
  const engine::Vector3 scattered = archerBody->transform()->position() - seen;
  EXPECT_NEAR(scattered.x, 0.5f, 0.01f);  // the routine ends the tween a step short
  EXPECT_NEAR(scattered.y, 0.5f, 0.01f);
  EXPECT_EQ(archerBody->transform()->localRotation, 0);
  EXPECT_EQ(archerBody->transform()->localScale, engine::Vector3::one());
  EXPECT_EQ(archerBody->color, engine::Color::White());
}

TEST_F(EnemyControllerTest, StunOfZeroEndsNextFrameAndResumeAppliesTheSlow) {
  Build();
  SetLine(TYPE::ATK, 13, 1);
  SetLine(TYPE::ATK, 14, 0);
  SetLine(TYPE::ATK, 16, 0.5);
  StartQuietBattle();
  EnemyController* e = Place(0, {0, 5, 0});
  e->Damage(1, ATTACK_ORIGIN::TURRET);  // tier 0: no slow roll, but the enemy counts as slowed
  EXPECT_TRUE(e->isSlowDown);
  EXPECT_TRUE(e->isStunned);
  EXPECT_EQ(e->moveSpeed, 0);
  // A stun time of 0 still stops the enemy at once and lasts until the next frame. The speed then
  // comes back as 20 * 0.5 = 10, because the slow flag was set meanwhile.
  Frames(1);
  EXPECT_FALSE(e->isStunned);
  EXPECT_FLOAT_EQ(e->moveSpeed, 10);
}

TEST_F(EnemyControllerTest, KnockBackAndPushBackMoveTheEnemyAway) {
  Build();
  SetLine(TYPE::ATK, 17, 1);
  StartQuietBattle();
  EnemyController* knocked = Place(0, {0, 4, 0});
  EnemyController* pushed = Place(0, {0, -4, 0});
  knocked->Damage(1, ATTACK_ORIGIN::TURRET);
  pushed->Damage(1, ATTACK_ORIGIN::REVIVE);
  // Knock-back: 0.1 s moving away at fifteen times the walking step (0.25 units a frame).
  Seconds(0.15f);
  EXPECT_FALSE(knocked->isBeingKnockedBack);
  EXPECT_GT(knocked->transform()->position().y, 5.1f);
  EXPECT_LT(knocked->transform()->position().y, 5.6f);
  // Push-back: 0.8 s standing, then 0.2 s moving away.
  Seconds(0.6f);
  EXPECT_TRUE(pushed->isBeingPushedBack);
  EXPECT_NEAR(pushed->transform()->position().y, -4, 1e-4);
  // The 0.2 s of moving are twelve frames, about 3 units, from -4 to near -7. This enemy stands
  // below the turret, so away from it is down.
  Seconds(0.35f);
  EXPECT_FALSE(pushed->isBeingPushedBack);
  EXPECT_GT(pushed->transform()->position().y, -7.3f);
  EXPECT_LT(pushed->transform()->position().y, -6.6f);
}

TEST_F(EnemyControllerTest, PoisonTicksFourTimesAndCanStartAgainAfterwards) {
  Build(true);
  EquipCard("SAT_TRAIL", 0.5);
  SetLine(TYPE::SATELLITE, 1, 4);
  StartQuietBattle();
  EnemyController* e = Place(0, {0, 6, 0});
  e->HP = 100;
  // A tick takes 0.5 * 4 = 2, and the first comes at once: 98, then 96, 94 and 92 within 3.2 s. A
  // second call in that time neither adds a tick nor restarts the count; once the flag is cleared,
  // a new call poisons again.
  e->PoisonedBySatellite();
  EXPECT_FLOAT_EQ(e->HP, 98);
  EXPECT_TRUE(e->poisonFx->activeSelf());
  e->PoisonedBySatellite();  // already poisoned: nothing more
  EXPECT_FLOAT_EQ(e->HP, 98);
  Seconds(3.2f);
  EXPECT_FLOAT_EQ(e->HP, 92);
  EXPECT_FALSE(e->isPoisonedBySatellite);
  EXPECT_FALSE(e->poisonFx->activeSelf());
  Seconds(2);
  EXPECT_FLOAT_EQ(e->HP, 92);
  e->PoisonedBySatellite();
  EXPECT_FLOAT_EQ(e->HP, 90);
}

TEST_F(EnemyControllerTest, SlowCardSlowsOnceInsideTheTurretRange) {
  Build(true);
  EquipCard("SLOW", 0.5);
  StartQuietBattle();
  EnemyController* e = Place(0, {0, 6, 0});
  Frames(1);
  EXPECT_FALSE(e->isSlowDownFromCard);
  EXPECT_FLOAT_EQ(e->moveSpeed, 20);
  // From 6 the enemy is at about 5.3 after 0.7 s, inside the range of 5.4, and its speed is halved
  // from 20 to 10.
  Seconds(0.7f);  // crosses into the 5.4-unit range
  EXPECT_TRUE(e->isSlowDownFromCard);
  EXPECT_FLOAT_EQ(e->moveSpeed, 10);
  // Put back outside the range, the enemy keeps its halved speed: the slow is neither lifted nor
  // applied twice.
  e->transform()->SetPosition({0, 7, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(e->moveSpeed, 10);
}

TEST_F(EnemyControllerTest, PauseIdlesTheLivingAndLeavesTheDeadAlone) {
  Build();
  StartQuietBattle();
  EnemyController* walker = Place(0, {0, 6, 0});
  EnemyController* dead = Place(0, {0, 7, 0});
  dead->Damage(100, ATTACK_ORIGIN::SATELLITE);
  gm->PauseGame();
  // The whole test runs for four frames, so the dead enemy is not removed yet and its pointer
  // stays valid.
  Frames(2);
  EXPECT_EQ(walker->currentState, EnemyController::STATE::IDLE);
  EXPECT_EQ(walker->moveSpeed, 0);
  EXPECT_EQ(dead->currentState, EnemyController::STATE::DIE);
  gm->ResumeGame();
  Frames(2);
  EXPECT_EQ(walker->currentState, EnemyController::STATE::MOVE);
  EXPECT_FLOAT_EQ(walker->moveSpeed, 20);
  EXPECT_EQ(dead->currentState, EnemyController::STATE::DIE);
}

TEST_F(EnemyControllerTest, EnemyShotHitsTheTowerAndShowsItsImpactOnlyWhileItStands) {
  Build();
  StartQuietBattle();
  // The shot takes 4. At 100 health the turret stands and the impact shows; at 4 the same hit
  // brings it to 0 and no effect appears.
  for (float hp : {100.0f, 4.0f}) {
    turret->HP = hp;
    engine::GameObject* shot = scene->pool().Spawn("Prefabs/EnemyProjectile", {0, 1.5f, 0});
    shot->GetComponent<EnemyProjectile>()->Initial({0, -1, 0}, 0.035f, 4);
    const size_t effectsBefore = scene->pool().SpawnedCount("Prefabs/EnemyProjectileFx");
    // At 0.035 units a frame the 1.5 units take at most 43 frames, so 90 only bounds the loop in
    // case the shot never lands.
    for (int i = 0; i < 90 && shot->activeSelf(); ++i) Frames(1);
    EXPECT_FALSE(shot->activeSelf()) << hp;
    EXPECT_FLOAT_EQ(turret->HP, hp - 4) << hp;
    EXPECT_EQ(scene->pool().SpawnedCount("Prefabs/EnemyProjectileFx") - effectsBefore, hp > 4 ? 1u : 0u) << hp;
    Seconds(0.5f);  // the impact effect returns to the pool
  }
}

}  // namespace
