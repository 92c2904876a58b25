/*
 * Sets a pickup's kind and sprite and schedules its return to the pool.
 */
#include "game/core/GiftItem.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

GiftItem* GiftItem::InitItem(TYPE itemType) {
  type = itemType;
  // Crystals and gems get -1, so the renderer keeps the sprite it has.
  int index = type == TYPE::COIN ? 0 : type == TYPE::GOLD ? 1 : -1;
  if (index >= 0 && index < static_cast<int>(spriteList.size()))
    if (auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>()) sprite->sprite = spriteList[static_cast<size_t>(index)];
  engine::GameObject* self = gameObject();
  uint64_t id = self->id();
  // The callback holds the id, not a pointer: the object or its scene may be gone by then.
  scene().tweens().DelayedCall(0.5f, [id] {
    engine::Scene* s = engine::Scene::current();
    if (engine::GameObject* o = s ? s->FindById(id) : nullptr) s->pool().Despawn(o);
  })->SetTarget(self);
  return this;
}
