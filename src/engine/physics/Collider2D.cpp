#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider2D::~Collider2D() {
  // Normally OnDisable already left the world; this covers colliders freed without their hooks.
  if (world) world->Remove(*this);
}

Vector2 Collider2D::worldCenter() const { return worldShape().center; }

Rect Collider2D::worldBounds() const {
  WorldShape s = worldShape();
  Vector2 half = s.isBox ? s.halfSize : Vector2{s.radius, s.radius};
  return {s.center.x - half.x, s.center.y - half.y, half.x * 2, half.y * 2};
}

void Collider2D::ResetSweep() {
  // Unregistered, the next registration starts afresh anyway.
  if (world) world->Teleported(*this);
}

void Collider2D::OwnerDestroyed() {
  if (world) world->OwnerDestroyed(*this);
}

void Collider2D::OnEnable() { scene().physics().Add(*this); }

void Collider2D::OnDisable() {
  if (world) world->Remove(*this);
}

void Collider2D::OnDestroy() {
  if (world) world->Remove(*this);
}

}  // namespace engine
