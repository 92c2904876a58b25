/*
 * Runs the battle's steps in order from the game's signals. Each step emits its own signal last,
 * so listeners find the turret, parts and generator already handled. The turret and generator may
 * be null, but entries in parts may not.
 */
#include "game/battle/BattleDirector.h"

#include "game/battle/BattlePart.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/core/GameManager.h"
#include "game/upgrades/DataManager.h"

// The data manager must be set before this call, because it is tested once here and not looked for
// again later.
void BattleDirector::ListenTo(GameManager& gm) {
  links.push_back(gm.startupLoaded.Connect([this] {
    if (turret) turret->InitTurret();
  }));
  links.push_back(gm.battleStarting.Connect([this] { StartBattle(); }));
  links.push_back(gm.reviving.Connect([this] { Revive(); }));
  links.push_back(gm.battleEnding.Connect([this] { StopBattle(); }));
  // The turret keeps its own copies of these lines: without this a research finished or a card
  // equipped mid-battle would change nothing until the next battle.
  if (gm.dataManager)
    links.push_back(gm.dataManager->valuesChanged.Connect([this] {
      if (!turret) return;
      turret->UpdateAttack();
      turret->UpdateAttackRange();
      turret->UpdateHP();
      turret->UpdateRegenHP();
    }));
}

void BattleDirector::StartBattle() {
  if (turret) turret->InitTurret();
  for (BattlePart* part : parts) part->RestartForBattle();
  if (generator) generator->InitLevel();
  started.Emit();
}

void BattleDirector::Revive() {
  if (turret) {
    // Enemies are cleared before the turret starts again, so it does not begin among those that
    // stood in its range.
    turret->RemoveAllEnemiesInRange();
    turret->InitTurret();
  }
  revived.Emit();
}

void BattleDirector::StopBattle() {
  if (generator) generator->StopAllRoutines();
  for (BattlePart* part : parts) part->StopForBattle();
  stopped.Emit();
}
