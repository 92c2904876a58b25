// The interface walk passes each parent's rect down and keeps each object's interface components
// from one walk to the next; neither may ever show a stale picture.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../scene/SceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceWalk.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct Seen {
  Rect rect;
  Rect clip;
  float alpha;
  std::vector<Graphic*> graphics;
};

std::map<std::string, Seen> WalkAll() {
  std::map<std::string, Seen> seen;
  InterfaceWalk::Walk([&](const InterfaceNode& node) {
    seen[node.object->name] = {node.rect, node.clip, node.alpha, {node.graphics.begin(), node.graphics.end()}};
  });
  return seen;
}

RectTransform* Fixed(GameObject* o, Rect r) {
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {r.x, r.y};
  rt->sizeDelta = {r.w, r.h};
  return rt;
}

class InterfaceWalkTest : public SceneTest {
 protected:
  InterfaceWalkTest() {
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->SetStretch();
  }
  GameObject* canvas;
};

TEST_F(InterfaceWalkTest, EveryRectIsTheElementsOwnRectAfterAnyLayoutChange) {
  // Stretched, scaled, an object without a rect in between, and a second canvas under a shrunk
  // parent: the walk's rects must be exactly what each element computes on its own.
  GameObject* panel = canvas->CreateChild("panel");
  RectTransform* panelRect = Fixed(panel, {100, 200, 400, 600});
  panel->transform()->localScale = {0.5f, 0.8f, 1};
  GameObject* holder = panel->CreateChild("holder");  // no RectTransform: children lay out in panel
  GameObject* bar = holder->CreateChild("bar");
  bar->AddComponent<RectTransform>()->SetStretch(10, 20, 30, 40);
  bar->transform()->localScale = {1.2f, 1, 1};
  GameObject* label = bar->CreateChild("label");
  label->AddComponent<RectTransform>()->SetFixed({1, 0}, {-5, 7}, {50, 20});
  GameObject* inner = panel->CreateChild("innerCanvas");
  inner->AddComponent<Canvas>()->sortingOrder = 1;
  inner->AddComponent<RectTransform>()->SetStretch(4, 4, 4, 4);
  scene.Begin();

  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    std::map<std::string, int> visits;
    InterfaceWalk::Walk([&](const InterfaceNode& node) {
      ++visits[node.object->name];
      if (const RectTransform* own = RectTransform::Of(node.object)) EXPECT_EQ(node.rect, own->ScreenRect()) << node.object->name;
      else EXPECT_EQ(node.rect, panelRect->ScreenRect()) << node.object->name << " takes its parent's rect";
    });
    EXPECT_EQ(visits["label"], 1);
    EXPECT_EQ(visits["innerCanvas"], 2) << "drawn with its parent's tree and as a canvas of its own";
  };
  check("first walk");
  InterfaceWalk::Walk([](const InterfaceNode&) {});
  panelRect->anchoredPosition = {30, 40};
  panel->transform()->localScale = {1.5f, 1, 1};
  RectTransform::Of(label)->sizeDelta = {90, 10};
  check("after moving, scaling and resizing between walks");
}

TEST_F(InterfaceWalkTest, ComponentsAddedAfterAWalkAreSeenByTheNext) {
  GameObject* a = canvas->CreateChild("a");
  Fixed(a, {0, 0, 300, 300});
  GameObject* b = a->CreateChild("b");
  Fixed(b, {10, 10, 100, 100});
  scene.Begin();
  auto first = WalkAll();
  EXPECT_TRUE(first["b"].graphics.empty());
  EXPECT_EQ(first["b"].alpha, 1.0f);

  auto* image = b->AddComponent<Image>();
  auto* text = b->AddComponent<Text>();
  a->AddComponent<CanvasGroup>()->alpha = 0.5f;
  a->AddComponent<RectMask>()->left = 20;
  auto second = WalkAll();
  EXPECT_EQ(second["b"].graphics, (std::vector<Graphic*>{image, text})) << "in component order";
  EXPECT_EQ(second["b"].alpha, 0.5f);
  EXPECT_EQ(second["b"].clip, (Rect{20, 0, 280, 300}));
  EXPECT_EQ(second["a"].clip, RectTransform::kScreen) << "a mask clips what is below it, not itself";
}

TEST_F(InterfaceWalkTest, HidingAndAddingObjectsKeepsEachObjectsOwnParts) {
  // Which objects a walk meets changes from frame to frame; no object may get another's parts.
  std::vector<GameObject*> rows;
  for (int i = 0; i < 6; ++i) {
    GameObject* row = canvas->CreateChild("row" + std::to_string(i));
    Fixed(row, {0, 50.0f * static_cast<float>(i), 200, 40});
    if (i % 2 == 0) row->AddComponent<Image>();
    else row->AddComponent<Text>();
    rows.push_back(row);
  }
  scene.Begin();
  auto expectOwn = [&](const char* when) {
    SCOPED_TRACE(when);
    InterfaceWalk::Walk([&](const InterfaceNode& node) {
      if (node.object == canvas) return;
      ASSERT_EQ(node.graphics.size(), node.object->allComponents().size() - 1) << node.object->name;
      for (Graphic* g : node.graphics) EXPECT_EQ(g->gameObject(), node.object) << node.object->name;
    });
  };
  expectOwn("first walk");
  rows[1]->SetActive(false);
  expectOwn("a row hidden");
  GameObject* added = rows[2]->CreateChild("added");
  Fixed(added, {0, 0, 10, 10});
  added->AddComponent<Image>();
  added->AddComponent<Image>();
  rows[1]->SetActive(true);
  expectOwn("a row shown again and a child added");
  scene.Destroy(rows[0]);
  scene.Step(Time::kFrameStep);
  expectOwn("a row destroyed");
}

TEST(InterfaceWalkScenes, ANewSceneNeverReusesTheLastScenesParts) {
  // Object ids start again in each scene and addresses are reused: the parts of the next scene's
  // objects must be their own (a sanitizer build also catches any read of the freed ones).
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto scene = std::make_unique<Scene>();
    GameObject* root = scene->CreateObject("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>()->SetStretch();
    GameObject* item = root->CreateChild("item");
    item->AddComponent<RectTransform>();
    Graphic* own = round % 2 == 0 ? static_cast<Graphic*>(item->AddComponent<Image>()) : item->AddComponent<Text>();
    scene->Begin();
    auto seen = WalkAll();
    EXPECT_EQ(seen["item"].graphics, std::vector<Graphic*>{own});
  }
}

}  // namespace
