// Enemies come back from the object pool: whatever ended an enemy's last life, its next one starts
// exactly like a freshly built enemy's.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/BlockCache.h"
#include "engine/tween/TweenManager.h"

namespace {

class EnemyPoolTest : public BattleFixture {};

TEST_F(EnemyPoolTest, AReusedEnemyStartsLikeAFreshOneWhateverEndedItsLastLife) {
  struct Case {
    const char* name;
    std::function<void()> setUp;  // lines and cards, before the battle starts
    std::function<void(EnemyController&)> endLife;
  };
  auto kill = [this](EnemyController& e) {
    e.Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
    Seconds(1.0f);  // past the vanish delay
  };
  auto waveCleared = [](EnemyController&) { GameManager::instance->RemoveAllEnemies(); };
  const Case cases[] = {
      {"killed and vanished", [] {}, kill},
      {"hit, its health bar shown, then killed", [] {},
       [this, kill](EnemyController& e) {
         e.Damage(5, ATTACK_ORIGIN::TURRET);
         Frames(1);
         kill(e);
       }},
      {"blown up by its dead explosion, the wave cleared mid-scatter",
       [this] {
         gm->turretUnlockAtkLevel = 10;
         SetLine(TYPE::ATK, 19, 1);
         SetLine(TYPE::ATK, 20, 0.5);
       },
       [this, waveCleared](EnemyController& e) {
         e.Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
         Frames(3);  // the animator is off and the body flies
         ASSERT_FALSE(e.animator->enabled());
         ASSERT_GT(scene->tweens().ActiveCount(), 0u);
         waveCleared(e);
       }},
      {"poisoned when the wave was cleared", [this] {
         EquipCard("SAT_TRAIL", 0.5);
         SetLine(TYPE::SATELLITE, 1, 1);
       },
       [this, waveCleared](EnemyController& e) {
         e.PoisonedBySatellite();
         Frames(2);
         ASSERT_TRUE(e.isPoisonedBySatellite);
         waveCleared(e);
       }},
      {"stunned, slowed and mid-strike at the turret",
       [this] {
         SetLine(TYPE::ATK, 13, 1);  // stun
         SetLine(TYPE::ATK, 14, 5);
         SetLine(TYPE::ATK, 15, 1);  // slow
         SetLine(TYPE::ATK, 16, 0.5);
       },
       [this, waveCleared](EnemyController& e) {
         e.transform()->SetPosition({0, 0.45f, 0});
         Seconds(1.1f);  // in range, striking
         e.Damage(1, ATTACK_ORIGIN::TURRET);
         ASSERT_TRUE(e.isStunned);
         waveCleared(e);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(true);
    c.setUp();
    StartBattle();
    turret->SetEnabled(false);
    EnemyController* first = Place(0, {0, 6, 0});
    engine::GameObject* object = first->gameObject();
    const uint64_t firstLife = object->id();
    c.endLife(*first);
    Frames(1);
    ASSERT_FALSE(object->activeSelf());
    EXPECT_TRUE(gm->enemyList.empty());
    EXPECT_EQ(scene->FindById(firstLife), nullptr);  // what kept its id finds nothing
    // Nothing of the last life moves it any more (the explosion's tweens are gone).
    const engine::Vector3 bodyLeft = first->bodyParts[0]->transform()->position();
    Frames(10);
    EXPECT_EQ(first->bodyParts[0]->transform()->position(), bodyLeft);

    EnemyController* again = Place(0, {0, 6, 0});
    ASSERT_EQ(again->gameObject(), object);  // the same object, reused
    EnemyController* fresh = Place(0, {0, 6, 0});
    ASSERT_NE(fresh->gameObject(), object);
    EXPECT_EQ(gm->enemyList.size(), 2u);
    EXPECT_EQ(scene->routines().CountOf(again), 0u);
    EXPECT_TRUE(again->animator->enabled());
    EXPECT_TRUE(again->animatorEnabled);
    EXPECT_FALSE(again->animator->GetBool("Die"));
    EXPECT_TRUE(again->collisionShape->enabled());
    EXPECT_FALSE(again->isPoisonedBySatellite);
    if (again->poisonFx) EXPECT_FALSE(again->poisonFx->activeSelf());
    EXPECT_EQ(again->healthBar, nullptr) << "a bar of its last life went back to the pool";

    // Side by side for a while they must stay alike: the walk, the pose of the body, the stats.
    Seconds(0.7f);
    const auto* body = again->bodyParts[0]->GetComponent<engine::SpriteRenderer>();
    const auto* freshBody = fresh->bodyParts[0]->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(again->animator->currentState(), fresh->animator->currentState());
    EXPECT_FLOAT_EQ(again->animator->stateTime(), fresh->animator->stateTime());
    EXPECT_EQ(again->currentState, fresh->currentState);
    EXPECT_FLOAT_EQ(again->HP, fresh->HP);
    EXPECT_FLOAT_EQ(again->moveSpeed, fresh->moveSpeed);
    EXPECT_EQ(again->isStunned, fresh->isStunned);
    EXPECT_EQ(again->isSlowDown, fresh->isSlowDown);
    EXPECT_EQ(again->transform()->position(), fresh->transform()->position());
    EXPECT_EQ(body->transform()->localPosition, freshBody->transform()->localPosition);
    EXPECT_FLOAT_EQ(body->transform()->localRotation, freshBody->transform()->localRotation);
    EXPECT_EQ(body->transform()->localScale, freshBody->transform()->localScale);
    EXPECT_FLOAT_EQ(body->color.a, freshBody->color.a);
    EXPECT_EQ(body->sprite, freshBody->sprite);
  }
}

TEST_F(EnemyPoolTest, TheLiveListStaysExactAsEnemiesLeaveInAnyOrder) {
  Build();
  StartBattle();
  turret->SetEnabled(false);
  std::vector<EnemyController*> enemies;
  for (int i = 0; i < 6; ++i) enemies.push_back(Place(i % 2, {static_cast<float>(i) - 3, 6, 0}));
  for (int i : {4, 0, 5}) enemies[static_cast<size_t>(i)]->Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
  Seconds(1.0f);
  std::vector<engine::GameObject*> expected{enemies[1]->gameObject(), enemies[2]->gameObject(), enemies[3]->gameObject()};
  std::vector<engine::GameObject*> listed = gm->enemyList;
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  // Reused ones are listed again, and every one leaves once more.
  enemies[0] = Place(0, {0, 6, 0});
  for (int i : {0, 1, 2, 3}) enemies[static_cast<size_t>(i)]->Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
  Seconds(1.0f);
  EXPECT_TRUE(gm->enemyList.empty());
  EXPECT_EQ(scene->pool().FreeCount(Enemy::TemplateNameFor(0)), 3u);
  EXPECT_EQ(scene->pool().FreeCount(Enemy::TemplateNameFor(1)), 3u);
}

// Health bars come from the pool while an enemy is hurt and go back when it dies, so a steady
// battle builds no new bar; the bar a second enemy gets is its own, full, under it.
TEST_F(EnemyPoolTest, HealthBarsGoBackToThePoolWhenTheirEnemyDies) {
  Build();
  StartBattle();
  turret->SetEnabled(false);
  const char* bars = EnemyController::kHealthBarTemplate;
  EnemyController* a = Place(0, {-1, 6, 0});
  EnemyController* b = Place(0, {1, 6, 0});
  EXPECT_EQ(a->healthBar, nullptr);
  a->Damage(a->HP * 0.25f, ATTACK_ORIGIN::TURRET);
  ASSERT_NE(a->healthBar, nullptr);
  engine::GameObject* bar = a->healthBar;
  EXPECT_EQ(bar->parent(), a->gameObject());
  EXPECT_FLOAT_EQ(a->healthBarFill->localScale.x, 0.75f);
  a->Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
  EXPECT_EQ(a->healthBar, nullptr);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(bar->parent(), nullptr);
  EXPECT_EQ(scene->pool().FreeCount(bars), 1u);

  b->Damage(b->HP * 0.5f, ATTACK_ORIGIN::TURRET);
  ASSERT_EQ(b->healthBar, bar) << "the same bar, reused";
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_EQ(bar->parent(), b->gameObject());
  EXPECT_FLOAT_EQ(b->healthBarFill->localScale.x, 0.5f);
  EXPECT_EQ(bar->transform()->position(), b->transform()->TransformPoint(b->healthBarOffset));
  Seconds(1.0f);
  EXPECT_EQ(bar->transform()->position(), b->transform()->TransformPoint(b->healthBarOffset)) << "it walks with b";
  EXPECT_EQ(scene->pool().FreeCount(bars), 0u);
  EXPECT_EQ(scene->pool().SpawnedCount(bars), 1u);
}

// The block cache keeps what a crowd's deaths gave back (routine frames, tweens) for the next
// crowd, but the end of a battle hands it all back to the heap.
TEST_F(EnemyPoolTest, TheBattlesKeptBlocksGoBackToTheHeapWhenItEnds) {
  if (!engine::blocks::Recycles()) GTEST_SKIP() << "nothing is kept under the address sanitizer";
  Build();
  StartBattle();
  turret->SetEnabled(false);
  engine::blocks::ReleaseKept();
  for (int i = 0; i < 40; ++i) Place(i % 2, {static_cast<float>(i % 8) - 4, 6, 0})->Damage(1e6f, ATTACK_ORIGIN::SATELLITE);
  Seconds(1.0f);
  EXPECT_GT(engine::blocks::KeptCount(), 0u) << "the deaths' routines and tweens are over and kept";
  gm->BackToHome();
  EXPECT_EQ(engine::blocks::KeptCount(), 0u);
}

}  // namespace
