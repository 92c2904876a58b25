#pragma once
// Base of the 2D trigger shapes. A collider takes part in the scene's physics while it is enabled and
// its object is active: it registers with the scene's Physics2D when enabled and leaves it when
// disabled, deactivated or destroyed. Contacts are computed only for pairs where at least one side
// hasBody (a moving, kinematic body), so crowds of body-less enemies cost nothing among themselves.

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Physics2D;

class Collider2D : public Component {
 public:
  // The collider in world space at one instant: a circle (center, radius) or an axis-aligned box
  // (center, halfSize).
  struct WorldShape {
    bool isBox = false;
    Vector2 center;
    float radius = 0;
    Vector2 halfSize;
  };

  ~Collider2D() override;

  Vector2 offset;         // local offset of the shape's centre, moved by the transform like a point
  bool isTrigger = true;  // a pair where neither side is a trigger gives no trigger contact
  bool hasBody = false;

  virtual WorldShape worldShape() const = 0;
  Vector2 worldCenter() const;
  // The world AABB; x, y is its minimum corner.
  Rect worldBounds() const;

  // Assigned each time the collider registers (each enable), increasing through the scene's life;
  // 0 while unregistered. Queries and contact events are ordered by it.
  uint64_t registrationId() const { return regId; }
  bool isRegistered() const { return world != nullptr; }

  // Call after teleporting an active object: its next sweep starts from here, so the jump itself
  // makes no contacts, and queries find the object at its new place at once.
  void ResetSweep();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider2D() { isCollider = true; }

 private:
  friend class Physics2D;
  friend class Scene;
  // The object was marked for destruction: the world stops testing it without asking the object.
  void OwnerDestroyed();

  Physics2D* world = nullptr;
  uint64_t regId = 0;
  uint32_t slot = 0;  // index in the world's registry, kept while away: it comes back to it when free
  Vector2 previousCenter;
  bool hasPrevious = false;  // false from registration until the next step: that step is not swept
  bool partialFrame = false; // moved to previousCenter mid-frame: the next step's motion is not a frame's
  bool warnedBadShape = false;
  // Motion, for predicting where queries may find the collider before the next step. The speed is
  // kept across re-registrations: a pooled object comes back as the same kind of thing.
  bool measured = false;  // a step has seen it move from a known centre, so speed means something
  float lastMotion = 0;   // distance the centre moved over the last step's frame
  float speed = 0;        // that motion per second of scaled time
};

}  // namespace engine
