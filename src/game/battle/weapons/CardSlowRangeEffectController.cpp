#include "game/battle/weapons/CardSlowRangeEffectController.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleValues.h"
#include "game/battle/TurretController.h"
#include "game/battle/weapons/WeaponValues.h"
#include "game/core/GameManager.h"

namespace {
const std::string kSlowCard = "SLOW";
}  // namespace

void CardSlowRangeEffectController::Update() {
  if (!spriteRendererEffect) return;
  engine::GameObject* effect = spriteRendererEffect->gameObject();
  GameManager* gm = GameManager::instance;
  const bool show = gm && gm->currentState == GAME_STATE::PLAYING && BattleValues::CardInSet(kSlowCard);
  if (effect->activeSelf() != show) effect->SetActive(show);
  if (!show) return;

  // A list short of the current world keeps the last look rather than reading past its end.
  const int world = gm->currentWorld;
  if (world >= 0 && world < static_cast<int>(effectColorByWorldList.size()))
    spriteRendererEffect->color = effectColorByWorldList[static_cast<size_t>(world)];
  if (particleSystemEffect && world >= 0 && world < static_cast<int>(effectMaterialByWorldList.size())) {
    const Material& material = effectMaterialByWorldList[static_cast<size_t>(world)];
    particleSystemEffect->sprite = material.sprite;
    particleSystemEffect->startColor = material.startColor;
    particleSystemEffect->endColor = material.endColor;
  }
  FitToRange();
}

void CardSlowRangeEffectController::FitToRange() {
  // The disc has a radius of one unit at scale 1, so its scale is the turret's range; the
  // particles drift out to the edge within their lifetime.
  TurretController* turret = WeaponValues::Turret();
  if (!turret) return;
  engine::Transform* disc = spriteRendererEffect->transform();
  disc->SetPosition(turret->transform()->position());
  const float range = turret->attackRange;
  disc->localScale = {range, range, 1};
  if (particleSystemEffect && particleSystemEffect->lifetime > 0) {
    particleSystemEffect->speedMax = range / particleSystemEffect->lifetime;
    particleSystemEffect->speedMin = 0.5f * particleSystemEffect->speedMax;
  }
}
