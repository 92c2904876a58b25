#pragma once
// The battle fixture with the ally weapons built in as the game builds them. Enemies stand still
// unless a test makes them walk, the battle stays at the home state (the turret holds fire, enemies
// do not move) unless a test starts it, and the missile cooldown record starts at 5 s.

#include <algorithm>
#include <string>

#include "../BattleFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/battle/weapons/FireBallManager.h"
#include "game/battle/weapons/LandBombsManager.h"
#include "game/battle/weapons/MissilesManager.h"
#include "game/scene/WeaponScene.h"

class WeaponFixture : public BattleFixture {
 protected:
  WeaponFixture() {
    for (Enemy& e : config.enemies.enemyList) e.moveSpeed = 0;
    config.turret.SATELLITE[8] = Line("MISSILE_CD", 5);
  }

  void BuildWeapons(bool withCards = false) {
    Build(withCards);
    WeaponScene::Build(*scene, *gm);
    fireballs = gm->fireBallManager;
    mines = gm->landBombsManager;
    missiles = gm->missilesManager;
    ASSERT_NE(fireballs, nullptr);
    ASSERT_NE(mines, nullptr);
    ASSERT_NE(missiles, nullptr);
  }

  // Puts an already placed enemy somewhere else at once (no sweep from its old place).
  static void Teleport(EnemyController* enemy, engine::Vector3 to) {
    enemy->transform()->SetPosition(to);
    enemy->collisionShape->ResetSweep();
  }

  void RemoveCard(const std::string& name) {
    auto& set = cards->cardsInSetsDict["Set_1"];
    set.erase(std::remove(set.begin(), set.end(), name), set.end());
  }

  FireBallManager* fireballs = nullptr;
  LandBombsManager* mines = nullptr;
  MissilesManager* missiles = nullptr;
};
