/*
 * Checks that a sprite's draw order follows its object's height: the order it was authored with
 * minus 10000 times y, so lower objects get larger numbers. Most checks build a scene, call Begin
 * for the first sort, then move the object and call Step to see whether the order follows. The
 * kinds differ in when they sort: at the start and after moves, at the start only, or not before
 * Initial is called.
 */
#include "game/battle/SortingLayerBaseOnYAxis.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

namespace {

// The raw pointers refer to objects made by the scene member, so they are usable only as long as
// this struct lives.
struct Sorted {
  engine::Scene scene;
  engine::GameObject* object = nullptr;
  engine::SpriteRenderer* body = nullptr;
  engine::SpriteRenderer* hidden = nullptr;
  SortingLayerBaseOnYAxis* sorting = nullptr;

  explicit Sorted(SortingLayerBaseOnYAxis::TypeSorting type, float y) {
    engine::Time::Reset();
    object = scene.CreateObject("Sorted");
    object->transform()->localPosition = {0, y, 0};
    body = object->AddComponent<engine::SpriteRenderer>();
    body->sortingOrder = 5;
    engine::GameObject* child = object->CreateChild("Shadow");
    hidden = child->AddComponent<engine::SpriteRenderer>();
    hidden->sortingOrder = 2;
    child->SetActive(false);  // inactive sprites are sorted too
    sorting = object->AddComponent<SortingLayerBaseOnYAxis>();
    sorting->type = type;
    // The kind has to be set before Begin, because the first sort happens there and depends on it.
    scene.Begin();
  }
};

TEST(SortingLayerBaseOnYAxis, OrdersByHeightPerKind) {
  using T = SortingLayerBaseOnYAxis::TypeSorting;
  struct Case {
    T type;
    // At y 0.25 the order is 5 - 0.25 x 10000 = -2495; after the move to y -1 it is 5 + 10000 =
    // 10005.
    int atStart, afterMove;
  } cases[] = {{T::Update, 5 - 2500, 5 + 10000}, {T::OneTime, 5 - 2500, 5 - 2500}, {T::Initial, 5, 5}};
  for (const Case& c : cases) {
    Sorted s(c.type, 0.25f);
    EXPECT_EQ(s.body->sortingOrder, c.atStart) << static_cast<int>(c.type);
    s.object->transform()->localPosition = {0, -1, 0};
    s.scene.Step(engine::Time::kFrameStep);
    EXPECT_EQ(s.body->sortingOrder, c.afterMove) << static_cast<int>(c.type);
    // The child was authored at 2, three below the body's 5, and that gap survives sorting because
    // both shift by the same amount.
    EXPECT_EQ(s.hidden->sortingOrder, c.afterMove - 3) << static_cast<int>(c.type);
  }
}

TEST(SortingLayerBaseOnYAxis, InitialSortsForAGivenHeightAndMayStartFollowing) {
  Sorted s(SortingLayerBaseOnYAxis::TypeSorting::Initial, 0.5f);
  // The height passed in counts here, not the object's own 0.5: 0.1 x 10000 = 1000.
  s.sorting->Initial(0.1f, SortingLayerBaseOnYAxis::TypeSorting::OneTime);
  EXPECT_EQ(s.body->sortingOrder, 5 - 1000);
  s.sorting->Initial(0.1f, SortingLayerBaseOnYAxis::TypeSorting::Update);
  EXPECT_EQ(s.body->sortingOrder, 5 - 5000);  // then set again from the real height
  // Following this move would give 5 - 5005, so an unchanged order shows that the small step was
  // skipped.
  s.object->transform()->localPosition = {0, 0.5005f, 0};  // moved less than the threshold
  s.scene.Step(engine::Time::kFrameStep);
  EXPECT_EQ(s.body->sortingOrder, 5 - 5000);
  s.sorting->SetEnabled(false);
  // A disabled component must not follow: y 2 would otherwise give 5 - 20000.
  s.object->transform()->localPosition = {0, 2, 0};
  s.scene.Step(engine::Time::kFrameStep);
  EXPECT_EQ(s.body->sortingOrder, 5 - 5000);
}

// The first sprites are kept in the component, the rest in a list beside it: every one is sorted,
// and so is one tracked later, its order as authored taken as its default.
TEST(SortingLayerBaseOnYAxis, SortsEverySpriteHoweverManyAndOnesTrackedLater) {
  engine::Time::Reset();
  engine::Scene scene;
  engine::GameObject* object = scene.CreateObject("Crowded");
  object->transform()->localPosition = {0, 0.5f, 0};
  std::vector<engine::SpriteRenderer*> sprites;
  for (int order : {1, 2, 3, 4}) {
    engine::GameObject* part = object->CreateChild("Part" + std::to_string(order));
    sprites.push_back(part->AddComponent<engine::SpriteRenderer>());
    sprites.back()->sortingOrder = order;
  }
  auto* sorting = object->AddComponent<SortingLayerBaseOnYAxis>();
  sorting->type = SortingLayerBaseOnYAxis::TypeSorting::Update;
  scene.Begin();
  engine::SpriteRenderer* late = object->CreateChild("Late")->AddComponent<engine::SpriteRenderer>();
  late->sortingOrder = 7;
  // The sprite was added after Begin, so it has to be handed over by hand. Track sorts it at once,
  // without a Step: 7 - 5000 = -4993.
  sorting->Track(late);
  sprites.push_back(late);
  const int defaults[] = {1, 2, 3, 4, 7};
  for (size_t i = 0; i < sprites.size(); ++i) EXPECT_EQ(sprites[i]->sortingOrder, defaults[i] - 5000) << i;
  object->transform()->localPosition = {0, -0.25f, 0};
  scene.Step(engine::Time::kFrameStep);
  for (size_t i = 0; i < sprites.size(); ++i) EXPECT_EQ(sprites[i]->sortingOrder, defaults[i] + 2500) << i;
}

}  // namespace
