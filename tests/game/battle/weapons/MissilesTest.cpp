#include "game/battle/weapons/MissilesManager.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "WeaponFixture.h"
#include "game/battle/weapons/MissileController.h"

namespace {

class MissilesTest : public WeaponFixture {
 protected:
  // A running battle with a silent turret, missiles unlocked.
  void StartBattleWithMissiles(int alliesTier = 3) {
    BuildWeapons(true);
    StartBattle();
    turret->SetEnabled(false);
    gm->turretUnlockAlliesLevel = alliesTier;
  }

  std::vector<MissileController*> Flying() const {
    std::vector<MissileController*> out;
    for (const engine::Transform* child : missiles->transform()->children())
      // Landed missiles wait in the pool under the manager, switched off.
      if (!child->gameObject()->isDestroyed() && child->gameObject()->activeSelf())
        if (auto* m = child->gameObject()->GetComponent<MissileController>()) out.push_back(m);
    return out;
  }

  // Runs s seconds and returns the game time at which each new missile appeared, in order.
  std::vector<double> LaunchTimes(float s) {
    std::vector<double> times;
    const int frames = static_cast<int>(s * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      for (MissileController* m : Flying())
        if (seen.emplace(m->gameObject()->id(), engine::Time::time).second) times.push_back(engine::Time::time);
    }
    return times;
  }

  std::map<uint64_t, double> seen;
};

TEST_F(MissilesTest, NoMissileBeforeTheThirdAlliesTier) {
  StartBattleWithMissiles(0);
  SetLine(TYPE::SATELLITE, 6, 3);
  SetLine(TYPE::SATELLITE, 8, 9.5);  // a cooldown of 0.5 s
  for (int tier : {0, 2}) {
    gm->turretUnlockAlliesLevel = tier;
    missiles->StartMissiles();
    EXPECT_FALSE(missiles->IsRunning()) << tier;
    EXPECT_TRUE(LaunchTimes(6).empty()) << tier;
  }
  gm->turretUnlockAlliesLevel = 3;
  missiles->StartMissiles();
  const engine::RoutineHandle first = missiles->missileCoroutine;
  EXPECT_TRUE(missiles->IsRunning());
  missiles->StartMissiles();
  EXPECT_EQ(missiles->missileCoroutine, first) << "a running routine is kept, not doubled";
  EXPECT_FALSE(LaunchTimes(2).empty());
}

TEST_F(MissilesTest, VolleysHoldTheTruncatedCountAfterTheCooldownOfLineEight) {
  struct Case {
    double countLine;
    double cooldownLine;  // start value 5: 5 waits 5 s, each point above shortens the wait by one
    size_t volley;
    float cooldown;
  } cases[] = {{2.9, 5, 2, 5}, {3, 6, 3, 4}, {1.2, 8, 1, 2}};
  StartBattleWithMissiles();
  for (const Case& c : cases) {
    SetLine(TYPE::SATELLITE, 6, c.countLine);
    SetLine(TYPE::SATELLITE, 8, c.cooldownLine);
    EXPECT_FLOAT_EQ(MissilesManager::Cooldown(), c.cooldown);
    const double start = engine::Time::time;
    missiles->StartMissiles();
    const std::vector<double> times = LaunchTimes(2 * c.cooldown + 2);
    ASSERT_GE(times.size(), c.volley + 1) << c.countLine;
    EXPECT_NEAR(times[0] - start, c.cooldown, 1.5 / 60) << c.countLine;
    for (size_t i = 1; i < c.volley; ++i) {
      EXPECT_GE(times[i] - times[i - 1], 0.1 - 1e-6) << c.countLine;
      EXPECT_LE(times[i] - times[i - 1], 0.25 + 1.5 / 60) << c.countLine;
    }
    // The next volley waits its own cooldown after this one's last interval.
    const double gap = times[c.volley] - times[c.volley - 1];
    EXPECT_GE(gap, c.cooldown + 0.1 - 1e-6) << c.countLine;
    EXPECT_LE(gap, c.cooldown + 0.25 + 1.5 / 60) << c.countLine;
    missiles->StopMissiles();
    Frames(1);
    seen.clear();
  }
}

TEST_F(MissilesTest, DoubleShotCardAddsASecondVolleyOneSecondLater) {
  StartBattleWithMissiles();
  EquipCard("MISSILE_DOUBLE_SHOT", 1);
  SetLine(TYPE::SATELLITE, 6, 2);
  SetLine(TYPE::SATELLITE, 8, 7);  // 3 s
  missiles->StartMissiles();
  const std::vector<double> times = LaunchTimes(3 + 2.2f);
  ASSERT_EQ(times.size(), 4u) << "two volleys of two in the first cycle";
  const double pause = times[2] - times[1];
  EXPECT_GE(pause, 1.1 - 1e-6);
  EXPECT_LE(pause, 1.25 + 1.5 / 60);
}

TEST_F(MissilesTest, FallsFromTheLaunchOffsetOntoAPointInRangeAndItsBlastHitsEveryEnemyThere) {
  StartBattleWithMissiles();
  SetLine(TYPE::SATELLITE, 2, 10);
  SetLine(TYPE::SATELLITE, 7, 9);
  const float r = 100 * 1.35f / 25;
  const engine::Vector3 launch = missiles->transform()->position();
  for (int i = 0; i < 20; ++i) missiles->FireMissile();
  std::vector<MissileController*> flying = Flying();
  ASSERT_EQ(flying.size(), 20u);
  const float launchSpeed = flying.front()->moveSpeed;
  for (MissileController* m : flying) {
    const engine::Vector3 t = m->targetPosition;
    EXPECT_LE(engine::Vector3::Distance(t, turret->transform()->position() + engine::Vector3{0, 0.25f, 0}), r + 1e-4f);
    const engine::Vector3 p = m->transform()->position();
    EXPECT_NEAR(p.x, t.x + launch.x, 1e-4f);
    EXPECT_NEAR(p.y, t.y + launch.y, 1e-4f);
    EXPECT_NEAR(p.z, launch.z, 1e-4f);
  }
  // Every one of them lands and explodes harmlessly: there is no enemy about.
  Seconds(4);
  EXPECT_TRUE(Flying().empty());
  // A landed missile flies again from the pool: at launch speed again, and not exploded.
  EXPECT_EQ(scene->pool().FreeCount(WeaponScene::kMissileTemplate), 20u);
  missiles->FireMissile();
  ASSERT_EQ(Flying().size(), 1u);
  EXPECT_EQ(scene->pool().FreeCount(WeaponScene::kMissileTemplate), 19u);
  EXPECT_FLOAT_EQ(Flying().front()->moveSpeed, launchSpeed);
  Frames(2);
  EXPECT_EQ(Flying().size(), 1u) << "it flies before it lands";
  Seconds(4);
  EXPECT_TRUE(Flying().empty());

  // One aimed into a group of three, with a fourth standing clear.
  const engine::Vector3 target{1.5f, -2, 0};
  std::vector<EnemyController*> group = {Place(0, target), Place(0, target + engine::Vector3{0.3f, 0, 0}),
                                         Place(0, target + engine::Vector3{0, -0.4f, 0})};
  EnemyController* clear = Place(0, target + engine::Vector3{0.8f, 0, 0});
  engine::GameObject* object =
      scene->pool().Instantiate(WeaponScene::kMissileTemplate, target + launch, missiles->gameObject());
  ASSERT_NE(object, nullptr);
  auto* missile = object->GetComponent<MissileController>();
  missile->SetTarget(target);
  object->SetActive(true);
  const uint64_t id = object->id();
  Seconds(3);
  EXPECT_EQ(scene->FindById(id), nullptr) << "the missile is gone after its blast";
  for (EnemyController* e : group) {
    EXPECT_FLOAT_EQ(e->HP, 11);
    EXPECT_TRUE(e->isStunned) << "missile hits are satellite hits";
  }
  EXPECT_FLOAT_EQ(clear->HP, 20);
}

TEST_F(MissilesTest, AfterTheTurretFallsNoneIsLaunchedButThoseFlyingStillLand) {
  StartBattleWithMissiles();
  SetLine(TYPE::SATELLITE, 6, 3);
  SetLine(TYPE::SATELLITE, 7, 9);
  SetLine(TYPE::SATELLITE, 8, 9);  // 1 s
  missiles->FireMissile();
  ASSERT_EQ(Flying().size(), 1u);
  // Aimed well clear of the turret, so the enemy waiting there cannot strike it.
  MissileController* inFlight = Flying()[0];
  inFlight->SetTarget({2, 2, 0});
  EnemyController* enemy = Place(0, inFlight->targetPosition);
  missiles->StartMissiles();

  turret->HP = 0;
  missiles->FireMissile();
  EXPECT_EQ(Flying().size(), 1u);
  LaunchTimes(4);
  EXPECT_FLOAT_EQ(enemy->HP, 11);
  EXPECT_EQ(seen.size(), 1u) << "no missile after the turret's defeat";
  EXPECT_TRUE(missiles->IsRunning()) << "the volleys only wait";

  // Back on its feet (a revive), the volleys go on by themselves.
  turret->HP = 50;
  EXPECT_FALSE(LaunchTimes(2.5f).empty());

  // Going home stops everything, missiles in flight included.
  missiles->StopMissiles();
  EXPECT_FALSE(missiles->IsRunning());
  Frames(1);
  EXPECT_TRUE(missiles->transform()->children().empty());
  seen.clear();
  EXPECT_TRUE(LaunchTimes(4).empty());
}

TEST_F(MissilesTest, VolleysWaitWhileTheBattleIsNotRunning) {
  StartBattleWithMissiles();
  SetLine(TYPE::SATELLITE, 6, 2);
  SetLine(TYPE::SATELLITE, 8, 9);  // 1 s
  missiles->StartMissiles();
  gm->PauseGame();
  EXPECT_TRUE(LaunchTimes(3).empty());
  gm->ResumeGame();
  EXPECT_FALSE(LaunchTimes(1.3f).empty()) << "the waiting volley flies within a second of the resume";
}

}  // namespace
