/*
 * Links objects into a tree, parent pointer up and child list down, and converts between local and
 * world values along it. SetParent and DetachFromParent change both links together, since the
 * upward walks use one and sibling order the other. World setters store only local values, worked
 * out against the parents as they stand at that moment, so moving a parent later moves the object
 * too.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::DetachFromParent() {
  if (!parentTransform) return;
  auto& siblings = parentTransform->childList;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent) {
  if (newParent == parentTransform || newParent == this) return;
  // A loop in the tree would keep the upward walks from ending, so a move under one's own
  // descendant is ignored.
  for (Transform* p = newParent; p; p = p->parentTransform)
    if (p == this) return;  // would make a cycle
  DetachFromParent();
  parentTransform = newParent;
  if (newParent) newParent->childList.push_back(this);
  // Under a new parent it may be active again with no activation to wake it.
  owner->scene().WakeSubtree(owner);
}

void Transform::SetParentKeepWorld(Transform* newParent) {
  // World values are read before SetParent changes the chain they are computed from. Scale is not
  // compensated.
  Vector3 world = position();
  float worldRotation = rotation();
  SetParent(newParent);
  SetPosition(world);
  SetRotation(worldRotation);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = local;
  for (const Transform* t = this; t; t = t->parentTransform) {
    // Order matters: scale, rotate, then move. With scale 2, rotation 90 and position (5, 0, 0),
    // the point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0), then (5, 2, 0).
    p = Vector3{p.x * t->localScale.x, p.y * t->localScale.y, p.z * t->localScale.z};
    p = Rotate(p, t->localRotation) + t->localPosition;
  }
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Parents are undone first, outermost inwards, the reverse of TransformPoint.
  Vector3 p = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition, -localRotation);
  // A zero scale divides as 1, avoiding infinities; the flattened coordinate cannot be recovered.
  auto safe = [](float v) { return v != 0 ? v : 1.0f; };
  return {p.x / safe(localScale.x), p.y / safe(localScale.y), p.z / safe(localScale.z)};
}

Vector3 Transform::position() const {
  return parentTransform ? parentTransform->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  float r = 0;
  for (const Transform* t = this; t; t = t->parentTransform) r += t->localRotation;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  localRotation = worldDegrees - (parentTransform ? parentTransform->rotation() : 0.0f);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale;
  // Multiplies axis by axis and ignores rotation, so it is only approximate under rotated,
  // unevenly scaled parents.
  for (const Transform* t = parentTransform; t; t = t->parentTransform)
    s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  return s;
}

int Transform::GetSiblingIndex() const {
  if (!parentTransform) return 0;
  auto& s = parentTransform->childList;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parentTransform) return;
  auto& s = parentTransform->childList;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index counts places after removal: in [A, B, C], moving A to 1 gives [B, A, C].
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parentTransform) SetSiblingIndex(static_cast<int>(parentTransform->childList.size()));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
