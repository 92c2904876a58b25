#pragma once
// Shows the slow card's area: while a battle runs and the card "SLOW" is in the set, a coloured
// disc with drifting particles covers the turret's range, tinted for the current world. The slowing
// itself is done by each enemy.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

class CardSlowRangeEffectController : public engine::Component {
 public:
  // How the range particles are drawn in one world.
  struct Material {
    std::string sprite;  // empty draws round dots
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::Clear();
  };

  // Scene-set, one entry per world (indexed by GameManager::currentWorld).
  std::vector<engine::Color> effectColorByWorldList;
  std::vector<Material> effectMaterialByWorldList;
  engine::SpriteRenderer* spriteRendererEffect = nullptr;  // the range disc; its object is shown or hidden
  engine::ParticleSystem* particleSystemEffect = nullptr;

  void Update() override;

 private:
  void FitToRange();
};
