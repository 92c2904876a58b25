/*
 * Sends its object back to the pool, either when told to or after a delay restarted at each
 * enable.
 */
#include "game/battle/RemoveObject.h"

#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"

void RemoveObject::OnEnable() {
  if (removeAfter > 0) StartRoutine(RemoveLater());
}

engine::Routine RemoveObject::RemoveLater() {
  co_await engine::WaitForSeconds(removeAfter);
  Remove();
}

void RemoveObject::Remove() { scene().pool().Despawn(gameObject()); }
