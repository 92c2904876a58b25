/*
 * Checks layout and touch handling on a scene with one canvas stretched over a 720 x 1280 screen.
 * Tests place panels and buttons at known rectangles, then either read the resulting screen
 * rectangles or send a finger through Touch, which runs one frame each for press, move and
 * release. Each of those frames takes in input, lets the event system dispatch it and then steps
 * the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../scene/SceneFixture.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

class InterfaceTest : public SceneTest {
 protected:
  // Input and the event system are static, so a press left over from another test must be cleared
  // before this canvas is built.
  InterfaceTest() {
    Input::Reset();
    EventSystem::Reset();
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->SetStretch();
  }
  ~InterfaceTest() override {
    Input::Reset();
    EventSystem::Reset();
  }

  GameObject* Panel(const std::string& name, GameObject* parent, Rect r) {
    GameObject* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<RectTransform>();
    // With anchors and pivot at zero, the position and size are simply those of r, measured from
    // the parent's zero corner.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.w, r.h};
    o->AddComponent<Image>();
    return o;
  }

  // The listener keeps the pointer, so the caller's counter must outlive every tap on the button.
  Button* ButtonAt(const std::string& name, GameObject* parent, Rect r, int* clicks) {
    Button* b = Panel(name, parent, r)->AddComponent<Button>();
    b->AddListener([clicks] { ++*clicks; });
    return b;
  }

  // A finger: down on one frame, moved, up on a later frame.
  void Touch(Vector2 down, Vector2 up) {
    // Equal points make a tap and distant points a drag. The frames in between let the event
    // system see press, move and release one at a time.
    Input::InjectPointerDown(down);
    Frame();
    Input::InjectPointerMove(up);
    Frame();
    Input::InjectPointerUp(up);
    Frame();
  }
  void Frame() {
    Input::BeginFrame();
    // Dispatching comes before the step, so whatever a click changes is in place when the
    // components update.
    EventSystem::Process();
    scene.Step(Time::kFrameStep);
  }

  GameObject* canvas;
};

}  // namespace

TEST_F(InterfaceTest, AnchorsPlaceAndStretchRects) {
  GameObject* o = canvas->CreateChild("bar");
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetFixed({0.5f, 1}, {0, -50}, {200, 40});
  // Half of 720 less half of 200 gives x = 260. The anchor at 1280, moved by -50 and by half of
  // 40, gives y = 1210.
  EXPECT_EQ(rt->ScreenRect(), (Rect{260, 1210, 200, 40}));
  rt->SetStretch(10, 20, 30, 40);
  // The four margins come off the screen: 720 - 10 - 30 = 680 and 1280 - 20 - 40 = 1220.
  EXPECT_EQ(rt->ScreenRect(), (Rect{10, 20, 680, 1220}));
  o->transform()->localScale = {0.5f, 0.5f, 1};
  // The middle of the stretched rect is (350, 630). Half the size is 340 x 610, so the corner lies
  // at 350 - 170 = 180 and 630 - 305 = 325.
  EXPECT_EQ(rt->ScreenRect(), (Rect{180, 325, 340, 610})) << "scale shrinks about the pivot";
}

TEST_F(InterfaceTest, TopmostControlTakesTheTapAndLockedGroupsIgnoreIt) {
  int below = 0, above = 0;
  // The buttons overlap from x = 150 to 300. A tap at 160 hits both and goes to the later sibling,
  // while a tap at 120 hits only the first.
  ButtonAt("below", canvas, {100, 100, 200, 100}, &below);
  Button* top = ButtonAt("above", canvas, {150, 100, 200, 100}, &above);
  scene.Begin();

  Touch({160, 150}, {160, 150});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Touch({120, 150}, {120, 150});
  EXPECT_EQ(below, 1);

  top->interactable = false;
  Touch({160, 150}, {160, 150});
  EXPECT_EQ(above, 1) << "a control that is not interactable ignores the tap";
  EXPECT_EQ(below, 1) << "and still covers what is below it";

  // The button is usable again, so only the group can stop the next tap. The group sits on the
  // canvas, so its lock has to reach the controls beneath it.
  top->interactable = true;
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  Touch({160, 150}, {160, 150});
  EXPECT_EQ(above, 1) << "a locked group (a fading view) takes no taps";
}

TEST_F(InterfaceTest, ReleasingAwayFromTheControlDoesNotClick) {
  int clicks = 0;
  ButtonAt("b", canvas, {100, 100, 200, 100}, &clicks);
  scene.Begin();
  // The press lands inside the button and the release far outside it, which must not count as a
  // click.
  Touch({150, 150}, {600, 900});
  EXPECT_EQ(clicks, 0);
}

TEST_F(InterfaceTest, DraggingAScrollViewCancelsThePressAndClampsAtTheEdges) {
  GameObject* view = Panel("view", canvas, {0, 0, 400, 300});
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Panel("content", view, {0, 0, 1200, 300});
  scroll->content = RectTransform::Of(content);
  // Without inertia the content stops with the finger, so the positions below are exact.
  scroll->inertia = false;
  int clicks = 0;
  ButtonAt("cell", content, {0, 0, 300, 300}, &clicks);
  scene.Begin();

  Touch({300, 150}, {100, 150});
  EXPECT_EQ(clicks, 0) << "a drag is not a tap";
  EXPECT_FLOAT_EQ(scroll->content->ScreenRect().x, -200);
  // The content can travel 1200 - 400 = 800, and it has moved 200, which is a quarter.
  EXPECT_NEAR(scroll->normalizedPosition().x, 0.25f, 1e-4);
  // The 5 is clamped to 1, the full travel of 800.
  scroll->SetNormalizedPosition({5, 0});
  EXPECT_FLOAT_EQ(scroll->content->ScreenRect().x, -800) << "stops where the far edge meets the view";
  // Three drags of 290 ask for 870, more than the 800 available, so the content must stop at the
  // near edge.
  Touch({100, 150}, {390, 150});
  Touch({100, 150}, {390, 150});
  Touch({100, 150}, {390, 150});
  EXPECT_FLOAT_EQ(scroll->content->ScreenRect().x, 0);
}

// Scrolling to a cell centres it where the content allows, and never past the content's edges.
TEST_F(InterfaceTest, ScrollingToACellCentresItWithinTheEdges) {
  GameObject* view = Panel("view", canvas, {0, 0, 400, 300});
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Panel("content", view, {0, 0, 1200, 300});
  scroll->content = RectTransform::Of(content);
  scene.Begin();
  struct Case {
    const char* what;
    float cellX;
    float contentX;
  };
  // The view's middle is at 200. The cell at 600 has its middle at 650, so the content goes to
  // -450. The last cell would need -950 and is held at -800; the first would need 150 and is held
  // at 0.
  const Case cases[] = {{"a cell in the middle", 600, -450}, {"the last cell", 1100, -800}, {"the first cell", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ScrollToShow takes a screen rectangle, so the content's current position is added. Each case
    // starts where the one before left off: the last cell is at 1100 - 450 = 650 when its turn
    // comes.
    const Rect cell{scroll->content->ScreenRect().x + c.cellX, 0, 100, 300};
    scroll->ScrollToShow(cell);
    EXPECT_FLOAT_EQ(scroll->content->ScreenRect().x, c.contentX);
  }
}

// A 500 px wide list laid out by a three-column grid of 100 x 50 cells.
GridLayoutGroup* ThreeColumnGrid(GameObject* canvas, GameObject*& list, RectTransform*& rt) {
  list = canvas->CreateChild("list");
  rt = list->AddComponent<RectTransform>();
  // The height starts at zero, so any height seen later comes from the grid.
  rt->SetFixed({0, 0}, {0, 0}, {500, 0});
  rt->pivot = {0, 0};
  auto* grid = list->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->constraintCount = 3;
  return grid;
}

TEST_F(InterfaceTest, GridPlacesActiveChildrenInRowsAndGrowsToFit) {
  GameObject* list = nullptr;
  RectTransform* rt = nullptr;
  GridLayoutGroup* grid = ThreeColumnGrid(canvas, list, rt);
  // The cells start with empty rectangles, so their places and sizes must come from the grid.
  for (int i = 0; i < 5; ++i) Panel("cell" + std::to_string(i), list, {});
  list->transform()->children()[1]->gameObject()->SetActive(false);
  grid->Arrange();
  // The inactive cell1 leaves no gap: cell0, cell2 and cell3 fill the first row, which puts cell3
  // at 2 * (100 + 10) = 220. Then cell4 opens the second row at 50 + 5 = 55, and two rows make 2 *
  // 50 + 5 = 105 high.
  EXPECT_EQ(RectTransform::Of(list->Find("cell3"))->ScreenRect(), (Rect{220, 0, 100, 50}));
  EXPECT_EQ(RectTransform::Of(list->Find("cell4"))->ScreenRect(), (Rect{0, 55, 100, 50}));
  EXPECT_FLOAT_EQ(rt->sizeDelta.y, 105);
}

// The update places the children again after anything that changes the layout: what it shows a
// frame after each change is what arranging from scratch gives.
TEST_F(InterfaceTest, GridFollowsEveryChangeOfItsChildrenAndSettings) {
  GameObject* list = nullptr;
  RectTransform* rt = nullptr;
  GridLayoutGroup* grid = ThreeColumnGrid(canvas, list, rt);
  for (int i = 0; i < 5; ++i) Panel("cell" + std::to_string(i), list, {});
  GameObject* bare = list->CreateChild("bare");  // no rect until one of the cases adds it
  scene.Begin();
  Frames(1);

  // Takes the rectangle of each child that has one, active or not. The list's height goes in as an
  // extra entry, so one comparison covers it too.
  auto layout = [&] {
    std::vector<Rect> rects;
    for (Transform* child : list->transform()->children())
      if (RectTransform* r = RectTransform::Of(child->gameObject())) rects.push_back(r->ScreenRect());
    rects.push_back({0, 0, 0, rt->sizeDelta.y});
    return rects;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases build on each other and depend on their order: a later one finds the children and
  // settings that the earlier ones left.
  const Case cases[] = {
      {"a child added", [&] { Panel("added", list, {}); }},
      {"a child deactivated", [&] { list->Find("cell0")->SetActive(false); }},
      {"a child activated again", [&] { list->Find("cell0")->SetActive(true); }},
      {"a child destroyed", [&] { scene.Destroy(list->Find("cell1")); }},
      {"the order changed", [&] { list->Find("cell4")->transform()->SetAsFirstSibling(); }},
      {"a rect given to a bare child", [&] { bare->AddComponent<RectTransform>(); }},
      {"a cell moved by other code", [&] { RectTransform::Of(list->Find("cell2"))->anchoredPosition = {300, 300}; }},
      {"a cell resized by other code", [&] { RectTransform::Of(list->Find("cell3"))->sizeDelta = {1, 1}; }},
      {"the grid's height changed by other code", [&] { rt->sizeDelta.y = 999; }},
      {"the cell size", [&] { grid->cellSize = {80, 40}; }},
      {"the spacing", [&] { grid->spacing = {2, 3}; }},
      {"the columns", [&] { grid->constraintCount = 2; }},
      {"the padding", [&] { grid->paddingLeft = 7, grid->paddingTop = 9; }},
      {"the height no longer fitted", [&] { grid->fitHeight = false, rt->sizeDelta.y = 20; }},
      {"the height fitted again", [&] { grid->fitHeight = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Frames(2);  // a destroy lands at the end of its frame
    // Copied before Arrange runs, since afterwards the layout would show the fresh arrangement and
    // the comparison would prove nothing.
    const std::vector<Rect> shown = layout();
    grid->Arrange();
    EXPECT_EQ(shown, layout());
  }
  // The cells left are cell0, cell2, cell3, cell4, the added one and the once bare one. They fill
  // three rows: 9 of padding, 3 * 40 of cells and 2 * 3 of spacing make 135.
  EXPECT_FLOAT_EQ(rt->sizeDelta.y, 9 + 3 * 40 + 2 * 3) << "six cells in two columns";
}

TEST_F(InterfaceTest, SliderClampsAndDrivesItsFill) {
  GameObject* o = Panel("hp", canvas, {0, 0, 200, 20});
  auto* slider = o->AddComponent<Slider>();
  slider->fillImage = o->GetComponent<Image>();
  // The maximum has to be set before the value, because SetValue limits the value to it: 25 of 50
  // fills half, and 80 is cut to 50, which reads as 1.
  slider->maxValue = 50;
  slider->SetValue(25);
  EXPECT_FLOAT_EQ(slider->fillImage->fillAmount, 0.5f);
  slider->SetValue(80);
  EXPECT_FLOAT_EQ(slider->value(), 50);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}
