/*
 * Checks how a collider's shape follows its transform, when it is registered with the scene's
 * physics world, and what a layer outside the valid range does. The shape test hangs a child below
 * a transformed parent and compares world shape and bounds with hand-worked numbers. The other two
 * watch registration ids, collider counts, queries and the log as objects are enabled, activated
 * and destroyed.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

TEST(Colliders, WorldShapeFollowsTheTransform) {
  // The collider sits on the child, so both scales multiply. In "circle takes the larger scale"
  // they give 2 * 1 = 2 and 2 * 3 = 6, and the radius becomes 0.5 * 6 = 3. In "offset is scaled"
  // the centre is 1 + 2 * 0.5 = 2.
  struct Case {
    const char* name;
    bool box;
    Vector3 parentPosition, parentScale, childScale;
    float parentRotation;
    Vector2 offset;
    Vector2 center;  // expected world centre
    Vector2 half;    // expected world half size (radius both ways for a circle)
  };
  // Circle radius 0.5, box size (1, 2).
  const Case cases[] = {
      {"plain circle", false, {0, 0}, {1, 1, 1}, {1, 1, 1}, 0, {0, 0}, {0, 0}, {0.5f, 0.5f}},
      {"circle takes the larger scale", false, {1, 2}, {2, 2, 1}, {1, 3, 1}, 0, {0, 0}, {1, 2}, {3, 3}},
      {"negative scale counts by size", false, {0, 0}, {-2, 1, 1}, {1, 1, 1}, 0, {0, 0}, {0, 0}, {1, 1}},
      {"offset is scaled", false, {1, 1}, {2, 2, 1}, {1, 1, 1}, 0, {0.5f, 0}, {2, 1}, {1, 1}},
      {"offset turns with the parent", false, {0, 0}, {1, 1, 1}, {1, 1, 1}, 90, {1, 0}, {0, 1}, {0.5f, 0.5f}},
      {"box scales per axis", true, {3, 0}, {2, 1, 1}, {1, 0.5f, 1}, 0, {0, 0}, {3, 0}, {1, 0.5f}},
      {"box ignores rotation", true, {0, 0}, {1, 1, 1}, {1, 1, 1}, 90, {0, 0}, {0, 0}, {0.5f, 1}},
      {"box with mirrored scale", true, {0, 0}, {-1, -1, 1}, {1, 1, 1}, 0, {0, 1}, {0, -1}, {0.5f, 1}},
  };
  for (const Case& c : cases) {
    Scene scene;
    GameObject* parent = scene.CreateObject("Parent");
    parent->transform()->localPosition = c.parentPosition;
    parent->transform()->localScale = c.parentScale;
    parent->transform()->localRotation = c.parentRotation;
    GameObject* child = parent->CreateChild("Child");
    child->transform()->localScale = c.childScale;
    Collider2D* collider;
    if (c.box) {
      auto* b = child->AddComponent<BoxCollider2D>();
      b->size = {1, 2};
      collider = b;
    } else {
      collider = child->AddComponent<CircleCollider2D>();
    }
    collider->offset = c.offset;
    Collider2D::WorldShape shape = collider->worldShape();
    EXPECT_EQ(shape.isBox, c.box) << c.name;
    EXPECT_NEAR(shape.center.x, c.center.x, 1e-5f) << c.name;
    EXPECT_NEAR(shape.center.y, c.center.y, 1e-5f) << c.name;
    // A circle's radius is written as a half size, so one set of expectations serves both shapes.
    Vector2 half = c.box ? shape.halfSize : Vector2{shape.radius, shape.radius};
    EXPECT_NEAR(half.x, c.half.x, 1e-5f) << c.name;
    EXPECT_NEAR(half.y, c.half.y, 1e-5f) << c.name;
    // The rectangle starts at the lowest corner and has full sizes: centre (3, 0) with half size
    // (1, 0.5) gives x 2, y -0.5, w 2, h 1.
    Rect bounds = collider->worldBounds();
    EXPECT_NEAR(bounds.x, c.center.x - c.half.x, 1e-5f) << c.name;
    EXPECT_NEAR(bounds.y, c.center.y - c.half.y, 1e-5f) << c.name;
    EXPECT_NEAR(bounds.w, c.half.x * 2, 1e-5f) << c.name;
    EXPECT_NEAR(bounds.h, c.half.y * 2, 1e-5f) << c.name;
  }
}

TEST(Colliders, RegisteredWhileEnabledAndActive) {
  Time::Reset();
  Scene scene;
  GameObject* parent = scene.CreateObject("Parent");
  GameObject* child = parent->CreateChild("Child");
  auto* collider = child->AddComponent<CircleCollider2D>();
  Physics2D& physics = scene.physics();
  EXPECT_FALSE(collider->isRegistered()) << "nothing registers before the scene begins";
  scene.Begin();
  ASSERT_TRUE(collider->isRegistered());
  uint64_t firstId = collider->registrationId();
  EXPECT_EQ(physics.colliderCount(), 1u);

  collider->SetEnabled(false);
  EXPECT_FALSE(collider->isRegistered());
  // Zero is the id of a collider that is not registered.
  EXPECT_EQ(collider->registrationId(), 0u);
  collider->SetEnabled(true);
  EXPECT_GT(collider->registrationId(), firstId) << "each enable is a new registration";

  // Deactivating the parent is enough: the child's own flag is untouched, yet its collider leaves
  // the world.
  parent->SetActive(false);
  EXPECT_FALSE(collider->isRegistered());
  EXPECT_EQ(physics.colliderCount(), 0u);
  parent->SetActive(true);
  EXPECT_TRUE(collider->isRegistered());

  // Destroy only marks the object; the Step that follows completes the removal, so the count is
  // checked after it.
  scene.Destroy(parent);
  scene.Step(Time::kFrameStep);
  EXPECT_EQ(physics.colliderCount(), 0u);
  EXPECT_TRUE(physics.OverlapCircleAll({0, 0}, 10).empty());
}

TEST(Colliders, OutOfRangeLayerActsAsLayerZeroWithAWarning) {
  Time::Reset();
  Scene scene;
  // The scene has already begun, so AddComponent registers the collider at once; the layer must
  // therefore be set before it.
  scene.Begin();
  Log::ClearRecent();
  GameObject* o = scene.CreateObject("Stray");
  o->layer = 40;
  o->AddComponent<CircleCollider2D>();
  EXPECT_NE(Log::Recent().find("'Stray' is on layer 40"), std::string::npos);
  EXPECT_EQ(scene.physics().OverlapCircleAll({0, 0}, 1, Physics2D::LayerMask({0})).size(), 1u);
  // The inverted mask holds layers 1 to 31. Had 40 been wrapped to 40 - 32 = 8, the collider would
  // turn up here.
  EXPECT_TRUE(scene.physics().OverlapCircleAll({0, 0}, 1, ~Physics2D::LayerMask({0})).empty());
}

}  // namespace
}  // namespace engine
