#pragma once
// The poison trail behind a fireball: every frame each live particle of the trail looks for enemy
// colliders within a small radius and poisons them. The trail object is active only while its card
// is in the set and its fireball is visible, so poisoning happens only then.

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider2D;
}

class CardPoisonSatelliteCollisionController : public engine::Component {
 public:
  static constexpr float kContactRadius = 0.1f;

  // Scene-set.
  int collisionLayers = 0;  // layers whose colliders the particles touch

  void Awake() override;
  void Update() override;

  // A particle touched a collider: its enemy, if any, is poisoned (unless it already is).
  void OnParticleCollide(const engine::ParticleSystem::Particle& particle, engine::Collider2D& collider);

 private:
  engine::ParticleSystem* _particleSystem = nullptr;  // the trail, on the same object
  std::vector<engine::Collider2D*> colliders;          // the latest contact query
};
