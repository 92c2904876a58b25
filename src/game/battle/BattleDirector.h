#pragma once
// The battle's life in one place. It is the only listener of the game controller's battle signals
// and runs the battle's parts in a fixed order, then tells the screens and the tutorial through its
// own signals:
//   start-up: the turret takes its first look;
//   start:    turret, the other parts (the card weapons, afresh from the satellite lines as they
//             are now, in the order they were added), wave generator, then `started`;
//   revive:   the turret clears what stands in its range and starts again, then `revived`;
//   stop:     the wave generator stops, the other parts go, then `stopped`;
//   upgrade values changed (a research, a card): the turret re-reads its lines.

#include <vector>

#include "engine/Signal.h"
#include "engine/scene/Component.h"

class BattlePart;
class EnemyGenerator;
class GameManager;
class TurretController;

class BattleDirector : public engine::Component {
 public:
  // Scene-set.
  TurretController* turret = nullptr;
  EnemyGenerator* generator = nullptr;
  std::vector<BattlePart*> parts;  // the weapon builder adds the card weapons

  engine::Signal<> started;
  engine::Signal<> revived;
  engine::Signal<> stopped;

  void ListenTo(GameManager& gm);

  void StartBattle();
  void Revive();
  void StopBattle();

 private:
  std::vector<engine::Connection> links;
};
