#pragma once
// One missile of a volley: it falls straight onto its target point, speeding up as it goes, and
// explodes there, damaging every enemy within a small radius. Missiles and their explosions come
// from the pool: a missile goes back when it explodes and starts its next flight at launch speed.

#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

class MissileController : public engine::Component {
 public:
  static constexpr float kArriveDistance = 0.1f;  // closer than this to the target, it explodes
  static constexpr float kBlastRadius = 0.27f;
  static constexpr float kAcceleration = 1.0f;  // world units per second, per second

  // Scene-set.
  std::string explosionPrefab;  // created beside the missile when it explodes; empty for none
  int enemyMask = 0;            // layers the blast hits
  float moveSpeed = 1;          // world units per second at launch, then growing

  engine::Vector3 targetPosition;

  // Aims the missile (and turns its picture towards the target).
  void SetTarget(engine::Vector3 target);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Explode();
  bool exploded = false;
  float launchSpeed = 1;
};
