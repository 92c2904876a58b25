#pragma once
// Position, rotation (degrees about z) and scale of a scene object, relative to its parent.
// World values are computed on demand by walking up the parents, which keeps moving objects cheap.

#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* ownerObject) : owner(ownerObject) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition;
  float localRotation = 0;  // degrees, counter-clockwise
  Vector3 localScale = Vector3::one();

  GameObject* gameObject() const { return owner; }
  Transform* parent() const { return parentTransform; }
  const std::vector<Transform*>& children() const { return childList; }
  // Reparents, keeping the local values (like building a hierarchy). Null makes it a root.
  void SetParent(Transform* newParent);
  // Reparents and keeps the world position.
  void SetParentKeepWorld(Transform* newParent);

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;

  // Maps a local point of this transform into world space, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Index among the parent's children; moving it changes drawing order of UI siblings.
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetSiblingIndex(int index);

 private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();

  GameObject* owner;
  Transform* parentTransform = nullptr;
  std::vector<Transform*> childList;
};

}  // namespace engine
