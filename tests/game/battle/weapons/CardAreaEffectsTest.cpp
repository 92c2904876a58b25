/*
 * Covers two cards that act on an area: one makes a satellite's trail poison the enemies it
 * touches, the other slows enemies entering the turret's range. The trail is tested alone with a
 * single still particle, then on a real orbiting fireball. For the slowing card, one test watches
 * its disc appear and vanish with the battle state, another follows an enemy's speed into and out
 * of the range. Cards are added and removed while the scene runs, and the effects are expected to
 * react without a rebuild.
 */
#include "game/battle/weapons/CardPoisonSatelliteCollisionController.h"
#include "game/battle/weapons/CardSlowRangeEffectController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WeaponFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/weapons/Fireball.h"

namespace {

class CardAreaEffectsTest : public WeaponFixture {
 protected:
  // A still trail of one long-lived particle at `at`.
  engine::ParticleSystem* TrailAt(engine::Vector3 at) {
    engine::GameObject* trail = scene->CreateObject("Trail");
    trail->transform()->SetPosition(at);
    auto* particles = trail->AddComponent<engine::ParticleSystem>();
    // No speed and a lifetime of 30 s keep the particle in place for the whole test, so contact
    // depends only on where the enemies stand.
    particles->speedMin = particles->speedMax = 0;
    particles->burstCount = 1;
    particles->lifetime = 30;
    trail->AddComponent<CardPoisonSatelliteCollisionController>()->collisionLayers =
        engine::Physics2D::LayerMask({EnemyController::kEnemyLayer});
    particles->Play();
    return particles;
  }
  // Returns null when the scene has no such object, so callers have to check before using it.
  CardSlowRangeEffectController* SlowRange() const {
    engine::GameObject* holder = scene->FindObject("CardSlowRangeEffect");
    return holder ? holder->GetComponent<CardSlowRangeEffectController>() : nullptr;
  }
};

TEST_F(CardAreaEffectsTest, TrailParticlesPoisonEveryEnemyTheyTouchAndNobodyTwiceAtOnce) {
  BuildWeapons(true);
  EquipCard("SAT_TRAIL", 0.5);
  SetLine(TYPE::SATELLITE, 1, 4);  // ticks of 0.5 x 4 = 2
  SetLine(TYPE::SATELLITE, 2, 5);  // would stun, were the ticks satellite hits
  const engine::Vector3 at{2, 2, 0};
  // The first two stand about 0.25 and 0.27 units from the particle and are touched; the third, at
  // 0.5, is out of its reach.
  EnemyController* a = Place(0, at + engine::Vector3{0.25f, 0, 0});
  EnemyController* b = Place(0, at + engine::Vector3{-0.25f, 0.1f, 0});
  EnemyController* away = Place(0, at + engine::Vector3{0.5f, 0, 0});
  TrailAt(at);
  Frames(1);
  for (EnemyController* e : {a, b}) {
    EXPECT_TRUE(e->isPoisonedBySatellite);
    // The first tick falls on the frame of contact: 20 - 2 = 18.
    EXPECT_FLOAT_EQ(e->HP, 18);
    EXPECT_FALSE(e->isStunned) << "poison ticks are not satellite hits";
  }
  EXPECT_FALSE(away->isPoisonedBySatellite);
  EXPECT_FLOAT_EQ(away->HP, 20);
  // Touching every frame does not start the poison again while it runs: one tick a second.
  Seconds(0.9f);
  EXPECT_FLOAT_EQ(a->HP, 18);
  Seconds(2.1f);
  EXPECT_FLOAT_EQ(a->HP, 14) << "ticks at 0, 1 and 2 s";
  // The fourth tick ends the poison; the trail, still touching, starts a new one at once.
  Seconds(0.2f);
  EXPECT_TRUE(a->isPoisonedBySatellite);
  // From 14, the last tick of the old poison and the first of the new one take 2 each, leaving 10.
  EXPECT_FLOAT_EQ(a->HP, 10);
}

TEST_F(CardAreaEffectsTest, FireballTrailPoisonsOnlyWithItsCard) {
  BuildWeapons(true);
  SetLine(TYPE::SATELLITE, 0, 1);
  SetLine(TYPE::SATELLITE, 1, 4);
  EquipCard("SAT_BOSS", 1);  // a boss far away keeps the fireball itself from hitting the walkers
  Place(2, {0, -9, 0});
  fireballs->createFireballs();
  ASSERT_EQ(fireballs->fireBallList.size(), 1u);
  const Fireball* f = fireballs->fireBallList[0];
  // Walkers on the orbit: the fireball passes each of them again on every lap.
  std::vector<EnemyController*> walkers;
  for (int i = 0; i < 3; ++i) {
    // The fireball moves on for 0.3 s between placements, so the walkers end up at different
    // points of its orbit.
    walkers.push_back(Place(0, f->transform()->position()));
    Seconds(0.3f);
  }
  Seconds(7.5f);
  for (EnemyController* e : walkers) EXPECT_FALSE(e->isPoisonedBySatellite);
  // The fireball is not created again: its existing trail has to start poisoning once the card is
  // equipped.
  EquipCard("SAT_TRAIL", 0.5);
  Seconds(7.5f);
  for (EnemyController* e : walkers) {
    // A poison may have run out since the last lap, so lost health counts as proof as well as the
    // flag.
    EXPECT_TRUE(e->isPoisonedBySatellite || e->HP < 20) << "the trail passed over it";
    // Damage made only of ticks is a multiple of 2; a loss of 6, for example, leaves no remainder.
    EXPECT_FLOAT_EQ(std::fmod(20 - e->HP, 2.0f), 0) << "poison ticks only (0.5 x 4), no fireball hits";
  }
}

TEST_F(CardAreaEffectsTest, SlowRangeShowsWhileABattleRunsWithTheCardTintedPerWorld) {
  BuildWeapons(true);
  CardSlowRangeEffectController* effect = SlowRange();
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->effectColorByWorldList.size(), 6u);
  ASSERT_EQ(effect->effectMaterialByWorldList.size(), 6u);
  engine::GameObject* disc = effect->spriteRendererEffect->gameObject();

  EquipCard("SLOW", 0.25);
  Frames(1);
  EXPECT_FALSE(disc->activeSelf()) << "not at home";
  StartBattle();
  turret->SetEnabled(false);
  // The first, a middle and the last index of the six-entry lists.
  for (int world : {0, 3, 5}) {
    gm->currentWorld = world;
    Frames(1);
    ASSERT_TRUE(disc->activeSelf()) << world;
    EXPECT_EQ(effect->spriteRendererEffect->color, effect->effectColorByWorldList[static_cast<size_t>(world)]);
    EXPECT_EQ(effect->particleSystemEffect->startColor,
              effect->effectMaterialByWorldList[static_cast<size_t>(world)].startColor);
  }
  // It covers the turret's range.
  EXPECT_FLOAT_EQ(disc->transform()->lossyScale().x * effect->spriteRendererEffect->size.x / 2, turret->attackRange);
  gm->PauseGame();
  Frames(1);
  EXPECT_FALSE(disc->activeSelf()) << "paused";
  gm->ResumeGame();
  Frames(1);
  EXPECT_TRUE(disc->activeSelf());
  RemoveCard("SLOW");
  Frames(1);
  EXPECT_FALSE(disc->activeSelf()) << "the card left the set";
}

TEST_F(CardAreaEffectsTest, SlowCardSlowsAnEnemyOnceOnEnteringTheRangeAndOnlyResumeLiftsIt) {
  for (Enemy& e : config.enemies.enemyList) e.moveSpeed = 20;  // one unit a second
  BuildWeapons(true);
  EquipCard("SLOW", 0.25);
  StartBattle();
  turret->SetEnabled(false);
  const float range = turret->attackRange;
  // At one unit a second it is still 0.1 outside after 0.2 s and 0.2 inside after 0.5 s.
  EnemyController* enemy = Place(0, {0, range + 0.3f, 0});
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(enemy->moveSpeed, 20) << "outside the range";
  Seconds(0.3f);
  // The card takes a quarter off: 20 x (1 - 0.25) = 15. A second application would give 11.25.
  EXPECT_FLOAT_EQ(enemy->moveSpeed, 15);
  Seconds(1);
  EXPECT_FLOAT_EQ(enemy->moveSpeed, 15) << "slowed once, not once a frame";
  // Two units out is far enough that it cannot walk back in during the 0.2 s before the check.
  Teleport(enemy, {0, range + 2, 0});
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(enemy->moveSpeed, 15) << "leaving the range keeps the slow";
  RemoveCard("SLOW");
  gm->PauseGame();
  Frames(1);
  gm->ResumeGame();
  Frames(1);
  EXPECT_FLOAT_EQ(enemy->moveSpeed, 20) << "without the card, the next resume restores the speed";
}

}  // namespace
