#pragma once
// One fireball satellite. It circles the turret on a random ellipse and burns the first enemy it
// touches, then vanishes for a second and comes back on a new orbit. With the trail card its poison
// trail shows while the fireball is visible; with the boss card it hunts the boss while one lives.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class CircleCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

class Fireball : public engine::Component {
 public:
  static constexpr int kOrbitPoints = 360;   // one per whole degree
  static constexpr float kOrbitLift = 0.25f;  // the orbit is centred this far above the turret
  static constexpr float kHiddenSeconds = 1.0f;

  // Scene-set.
  std::string projectileFx;                   // pooled hit effect; empty for none
  engine::GameObject* poisonTrail = nullptr;  // shown with the trail card
  engine::SpriteRenderer* mRen = nullptr;
  engine::CircleCollider2D* mCol = nullptr;
  engine::Animator* animator = nullptr;  // optional; bool parameter "Show"

  // Set by code.
  float duration = 6;  // seconds of one full lap
  float majorAxis = 1;
  float minorAxis = 1;
  bool enemyIsHit = false;  // has hit and waits to respawn

  void Update() override;
  void OnTriggerEnter(engine::Collider2D& other) override;

  // New random orbit (axes, lap time, start point) and visible again.
  void StartFireball();
  void Hide();
  void Show();

  // Places the fireball at orbit point startIndex (0 to 359) of its current orbit and flies to the
  // end of the lap in the matching share of duration; full laps follow without end.
  void StartLap(int startIndex);
  // The orbit point at degree index around the turret as it stands now.
  engine::Vector3 OrbitPoint(int index) const;

 private:
  void FullLap();
  void UpdatePoisonTrail();
  void SetChildrenActive(bool active);
  engine::Routine Respawn();

  engine::TweenPtr orbitTween;
  std::vector<engine::Vector3> lapPoints;
};
