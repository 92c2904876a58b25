/*
 * Turns the live particles of a trail into contact probes. Awake caches the particle system on the
 * same object, and Update runs one circle query per particle, handing each collider found to
 * OnParticleCollide.
 */
#include "game/battle/weapons/CardPoisonSatelliteCollisionController.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/EnemyController.h"

void CardPoisonSatelliteCollisionController::Awake() { _particleSystem = gameObject()->GetComponent<engine::ParticleSystem>(); }

void CardPoisonSatelliteCollisionController::Update() {
  if (!_particleSystem) return;
  // The particles are only read, straight from the system: nothing about them changes on contact.
  for (const engine::ParticleSystem::Particle& particle : _particleSystem->live()) {
    scene().physics().OverlapCircleAll(particle.position.xy(), kContactRadius, colliders, collisionLayers);
    // Neighbouring particles can find the same enemy, so PoisonedBySatellite may be called on it
    // several times in one frame.
    for (engine::Collider2D* collider : colliders) OnParticleCollide(particle, *collider);
  }
  // Cleared so that no collider pointers are held over to the next frame.
  colliders.clear();
}

void CardPoisonSatelliteCollisionController::OnParticleCollide(const engine::ParticleSystem::Particle& /*particle*/,
                                                              engine::Collider2D& collider) {
  if (auto* enemy = collider.gameObject()->GetComponentInParent<EnemyController>()) enemy->PoisonedBySatellite();
}
