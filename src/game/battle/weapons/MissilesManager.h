#pragma once
// The missile volleys, once the third allies tier is bought. A routine waits the cooldown, waits
// while the battle is not running or the turret is down, then drops a volley of missiles one by one
// onto random points within the turret's range (two volleys when the double-shot card's roll
// succeeds), and starts over. This object's own position is the launch offset: a missile starts at
// its target point moved by the manager's x and y.

#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/battle/BattlePart.h"

class MissilesManager : public engine::Component, public BattlePart {
 public:
  // A battle starts the weapon afresh, from the satellite lines as they are now; its end puts it away.
  void RestartForBattle() override {
    StopMissiles();
    StartMissiles();
  }
  void StopForBattle() override { StopMissiles(); }

  static constexpr int kAlliesTierForMissiles = 3;
  static constexpr int kCooldownLine = 8;  // satellite line (and TurretConfig.SATELLITE record) of the cooldown

  // Scene-set.
  std::string missilePrefab = "Prefabs/Missile";

  // The running volley routine; empty when none runs.
  engine::RoutineHandle missileCoroutine;

  // Starts the volleys when the allies tier allows them and none are running yet.
  void StartMissiles();
  // Destroys every missile and explosion under this object and stops the volleys.
  void StopMissiles();
  // Launches one missile at a random point within the turret's range; none while the turret is down.
  void FireMissile();
  static engine::Vector3 GetRandomPointInSphere(engine::Vector3 center, float radius);

  bool IsRunning() const { return IsRoutineRunning(missileCoroutine); }
  // Seconds before each volley: s - (v - s), with v the cooldown line and s its record's start value.
  static float Cooldown();

 private:
  engine::Routine VolleyRoutine();
  engine::Routine Volley(int count);
};
