// The snapping carousel: waiting for its size, snapping by drag distance, page dots, auto-scroll.

#include "game/ui/home/ScrollRectSnapper.h"

#include <gtest/gtest.h>

#include "../../../engine/scene/SceneFixture.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/scene/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/home/ScrollRectSnapperGridScrollerHelper.h"

using engine::Vector2;

namespace {

// Four pages of 200 px in a 200 px viewport at x 100..300; the grid starts with no width, as a
// carousel whose content is built later does.
class ScrollRectSnapperTest : public SceneTest {
 protected:
  // Input, event system and random generator are static and outlive a test, so they are put into a
  // known state before anything is built. The scene begins last, once the callbacks and the dot
  // helper are connected.
  ScrollRectSnapperTest() {
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Random::InitState(3);
    engine::ObjectPool::RegisterTemplate("Prefabs/Test/Dot", [](engine::Scene& s) {
      engine::GameObject* dot = s.CreateObject("Dot");
      dot->AddComponent<engine::RectTransform>();
      dot->AddComponent<engine::Image>();
      dot->SetActive(false);
      return dot;
    });
    engine::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->SetStretch();
    engine::GameObject* viewport = canvas->CreateChild("viewport");
    viewport->AddComponent<engine::RectTransform>()->SetFixed({0, 0}, {100, 100}, {200, 100});
    // With bottom-left pivots here and on the grid, page n rests at x = -200 * n, which is what
    // the tests compare against.
    engine::RectTransform::Of(viewport)->pivot = {0, 0};
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    // Without inertia the content does not glide on after a release, so the snapper alone decides
    // where it comes to rest.
    scroll->inertia = false;
    engine::GameObject* grid = viewport->CreateChild("grid");
    content = grid->AddComponent<engine::RectTransform>();
    content->pivot = {0, 0};
    content->SetFixed({0, 0}, {0, 0}, {0, 100});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {200, 100};
    layout->spacing = {0, 0};
    layout->constraintCount = 4;
    layout->fitHeight = false;
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* cell = grid->CreateChild("cell");
      cell->AddComponent<engine::RectTransform>();
      cell->AddComponent<engine::Image>();
    }
    snapper = grid->AddComponent<ScrollRectSnapper>();
    // With 200 px pages this makes the threshold 40 px, and the slide time below lasts 15 frames.
    snapper->snapTreshold = 0.2f;
    snapper->snapAnimationTime = 0.25f;
    engine::GameObject* dots = canvas->CreateChild("dots");
    dots->AddComponent<engine::RectTransform>();
    dots->AddComponent<engine::GridLayoutGroup>();
    helper = dots->AddComponent<ScrollRectSnapperGridScrollerHelper>();
    helper->scrollPrefab = "Prefabs/Test/Dot";
    helper->activeColor = engine::Color::White();
    helper->inactiveColor = engine::Color::Black();
    snapper->helper = helper;
    snapper->registerAction([this](int i) { changes.push_back(i); });
    scroll->content = content;
    // A slide still running is stopped first; otherwise it would go on moving the content while
    // the finger drags it.
    scroll->onBeginDrag = [this] {
      snapper->stopAnimation();
      snapper->onBeginDrag();
    };
    // The drag is closed before the snap, so the snapper picks the page from a finished drag.
    scroll->onEndDrag = [this] {
      snapper->onEndDrag();
      snapper->snap();
    };
    scene.Begin();
  }
  // Clears the static input state again, so that a pointer left down does not reach the next test.
  ~ScrollRectSnapperTest() override {
    engine::Input::Reset();
    engine::EventSystem::Reset();
  }

  // One frame in order: input, then events, then the scene. The scene step therefore sees a drag
  // that began or ended in the same frame.
  void Frame() {
    engine::Input::BeginFrame();
    engine::EventSystem::Process();
    scene.Step(engine::Time::kFrameStep);
  }
  void Run(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Presses in the middle of the viewport, moves in five equal steps of one frame each and lifts
  // at the last point. A dx of -70 moves 14 px per frame, so the drag is recognised on the way and
  // not in one jump.
  void Drag(float dx) {
    Vector2 from{200, 150};
    engine::Input::InjectPointerDown(from);
    Frame();
    for (int i = 1; i <= 5; ++i) {
      engine::Input::InjectPointerMove({from.x + dx * static_cast<float>(i) / 5, from.y});
      Frame();
    }
    engine::Input::InjectPointerUp({from.x + dx, from.y});
    Frame();
  }
  // Returns the index of the one white dot, -1 when none is lit and 99 when several are. Neither
  // special value equals a page number, so a comparison with the current page also proves that
  // exactly one dot is lit.
  int LitDot() const {
    int lit = -1;
    for (size_t i = 0; i < helper->imagesOfPrefabs.size(); ++i)
      if (helper->imagesOfPrefabs[i]->color == engine::Color::White()) lit = lit < 0 ? static_cast<int>(i) : 99;
    return lit;
  }

  engine::RectTransform* content;
  ScrollRectSnapper* snapper;
  ScrollRectSnapperGridScrollerHelper* helper;
  std::vector<int> changes;
};

}  // namespace

TEST_F(ScrollRectSnapperTest, WaitsForItsSizeThenSnapsToThePageAskedForMeanwhile) {
  // Asked for while the grid still has no width. The request has to be remembered, as there are no
  // page positions yet.
  snapper->snapToPosition(2);
  Run(5);
  EXPECT_FALSE(snapper->isInitialized);
  EXPECT_EQ(content->anchoredPosition.x, 0);
  // Four pages of 200 px. From this width the snapper can work out its step and the positions 0,
  // -200, -400 and -600.
  content->sizeDelta.x = 800;
  Run(1);
  ASSERT_TRUE(snapper->isInitialized);
  EXPECT_EQ(snapper->stepSize, 200);
  EXPECT_EQ(snapper->possiblePositions, (std::vector<float>{0, -200, -400, -600}));
  EXPECT_EQ(helper->imagesOfPrefabs.size(), 4u);
  EXPECT_EQ(snapper->currentSnap, 2) << "the page is current at once";
  EXPECT_EQ(LitDot(), 2);
  // About half of the 15-frame slide, so the content must be between the start and page 2.
  Run(7);
  EXPECT_GT(content->anchoredPosition.x, -400) << "still sliding";
  EXPECT_LT(content->anchoredPosition.x, 0);
  Run(10);
  EXPECT_EQ(content->anchoredPosition.x, -400);
  // One report for the whole slide: passing page 1 on the way does not count as a change.
  EXPECT_EQ(changes, (std::vector<int>{2}));
}

// The rows build on each other, each drag starting from the page where the last one settled. From
// page 3, -80 stays put because there is no further page, and 150 goes back a single page although
// it is well past the threshold.
TEST_F(ScrollRectSnapperTest, ADragPastTheThresholdTurnsOnePageAShorterOneSpringsBack) {
  content->sizeDelta.x = 800;
  Run(2);
  struct Case {
    float dx;
    int page;
  };
  // Threshold 0.2 of a 200 px page: 40 px. (The event system starts a drag after 12 px, so a
  // slow short drag moves the content a little less than the finger.)
  for (Case c : {Case{-70, 1}, Case{-30, 1}, Case{-60, 2}, Case{60, 1}, Case{25, 1}, Case{-60, 2}, Case{-60, 3},
                 Case{-80, 3}, Case{150, 2}}) {
    SCOPED_TRACE("drag " + std::to_string(c.dx) + " to page " + std::to_string(c.page));
    Drag(c.dx);
    // Longer than the 15-frame slide, so the position can be compared exactly.
    Run(20);
    EXPECT_EQ(snapper->currentSnap, c.page);
    EXPECT_EQ(content->anchoredPosition.x, -200.0f * static_cast<float>(c.page)) << "settled exactly on the page";
    EXPECT_EQ(LitDot(), c.page);
  }
  EXPECT_FALSE(snapper->wasDragging) << "cleared at the end of the frame the drag ended in";
}

// Of the four clicks, the first and the last count. The second falls inside the drag, and the
// third comes after its end but in the same frame, so the finger lifting from a drag is not taken
// for a click.
TEST_F(ScrollRectSnapperTest, ClicksCountOnlyWhenNotDragging) {
  content->sizeDelta.x = 800;
  Run(2);
  std::vector<int> clicks;
  snapper->registerClickAction([&](int i) { clicks.push_back(i); });
  snapper->clicked();
  snapper->onBeginDrag();
  snapper->clicked();
  snapper->onEndDrag();
  snapper->clicked();
  Run(1);
  snapper->clicked();
  EXPECT_EQ(clicks, (std::vector<int>{0, 0}));
}

TEST_F(ScrollRectSnapperTest, AutoScrollBouncesBetweenTheEndsUntilTouched) {
  snapper->autoScroll = true;
  // Equal limits leave no room for the random choice: each wait is exactly one second, or 60
  // frames.
  snapper->autoScrollIntervalMin = snapper->autoScrollIntervalMax = 1;
  snapper->autoScrollSpeed = 0.2f;
  content->sizeDelta.x = 800;
  Run(1);  // initialised: the first wait starts now
  std::vector<int> pages;
  for (int i = 0; i < 7; ++i) {
    // One interval per sample, so each sample should catch one page turn; the direction reverses
    // at pages 3 and 0.
    Run(60);
    pages.push_back(snapper->currentSnap);
  }
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 2, 1, 0, 1}));
  snapper->autoScrollOnPointerDown();
  // Three whole intervals, in which the carousel would have turned three pages if it were not
  // held.
  Run(180);
  EXPECT_EQ(snapper->currentSnap, 1) << "a finger stops it";
  snapper->autoScrollOnPointerUp();
  // One interval and a frame to spare, counted from the finger lifting.
  Run(61);
  EXPECT_EQ(snapper->currentSnap, 2) << "and it goes on when the finger lifts";
}

TEST(ScrollRectSnapper, WithoutAGridItReportsAndStaysUninitialised) {
  // The error is expected here, so it is kept off the console; clearing the log makes sure the
  // message found below comes from this test.
  engine::Log::SetEchoToStderr(false);
  engine::Log::ClearRecent();
  engine::Scene scene;
  engine::GameObject* o = scene.CreateObject("carousel");
  o->AddComponent<engine::RectTransform>();
  auto* snapper = o->AddComponent<ScrollRectSnapper>();
  scene.Begin();
  scene.Step(engine::Time::kFrameStep);
  // Neither call may fail or initialise the snapper when there is no grid to take pages from.
  snapper->snapToPosition(1);
  snapper->snap();
  EXPECT_FALSE(snapper->isInitialized);
  EXPECT_NE(engine::Log::Recent().find("ScrollRectSnapper was attached to on object with no GridLayoutGroup ===> carousel"),
            std::string::npos);
  // The echo setting is static, so it is switched back on for the tests that follow.
  engine::Log::SetEchoToStderr(true);
}
