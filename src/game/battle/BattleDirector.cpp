#include "game/battle/BattleDirector.h"

#include "game/battle/BattlePart.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/core/GameManager.h"

void BattleDirector::ListenTo(GameManager& gm) {
  links.push_back(gm.startupLoaded.Connect([this] {
    if (turret) turret->InitTurret();
  }));
  links.push_back(gm.battleStarting.Connect([this] { StartBattle(); }));
  links.push_back(gm.reviving.Connect([this] { Revive(); }));
  links.push_back(gm.battleEnding.Connect([this] { StopBattle(); }));
}

void BattleDirector::StartBattle() {
  if (turret) turret->InitTurret();
  for (BattlePart* part : parts) part->RestartForBattle();
  if (generator) generator->InitLevel();
  started.Emit();
}

void BattleDirector::Revive() {
  if (turret) {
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
