#pragma once
// One land mine around the turret. It lies at a random free place within the turret's range; the
// first living enemy that steps on it sets it off, and every enemy within the blast radius takes
// the blast. It then hides for a second and is armed again at a new place. When the range leaves
// no free place the mine waits hidden and looks again a little later, rather than searching forever.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class CircleCollider2D;
class Collider2D;
class SpriteRenderer;
}  // namespace engine
class LandBombsManager;

class LandBomb : public engine::Component {
 public:
  static constexpr float kMinTurretDistance = 0.5f;  // a place must be further than this from the turret
  static constexpr float kMinSpacing = 0.2f;         // and further than this from every other mine
  static constexpr float kPlaceLift = 0.25f;          // places are measured from just above the turret
  static constexpr int kMaxPlacementTries = 64;       // draws per search before the mine gives up
  static constexpr float kRetryDelay = 1.0f;          // seconds a mine waits before searching again
  static constexpr float kHiddenSeconds = 1.0f;
  static constexpr const char* kShowState = "LandBomb_Show";

  // Scene-set.
  std::string explosionEffect;  // pooled blast effect; empty for none
  int enemyMask = 0;            // layers the blast hits
  engine::SpriteRenderer* mRen = nullptr;
  engine::CircleCollider2D* mCol = nullptr;
  engine::Animator* animator = nullptr;  // optional

  // Set by the manager: the mines whose places this one keeps clear of.
  LandBombsManager* manager = nullptr;

  bool enemyIsHit = false;  // has gone off and waits to reappear

  // The mine's offset from the turret (z 0); zero until it has a place.
  engine::Vector3 SpawnPoint() const { return spawnPoint; }
  // False while the mine waits hidden for free room.
  bool hasPlace() const { return placed; }

  void OnTriggerEnter(engine::Collider2D& other) override;

  // Picks a new free place and moves there; without one the mine hides and retries later.
  void createLandBomb();
  void Hide();
  void Show();

 private:
  bool FindPlace();
  bool IsFree(engine::Vector3 point) const;
  void MoveToPlace();
  void Reveal();
  void WaitForRoom();
  void SetChildrenActive(bool active);
  engine::Routine Respawn();
  engine::Routine WaitForRoomRoutine();

  engine::Vector3 spawnPoint;
  bool placed = false;
  engine::RoutineHandle roomRoutine;
  std::vector<engine::Collider2D*> hits;
};
