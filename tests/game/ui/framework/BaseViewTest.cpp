// Showing and hiding a view by fading: timing, and no taps while a fade runs or while hidden.

#include "game/ui/framework/BaseView.h"

#include <gtest/gtest.h>

#include "../../../engine/scene/SceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Steps a minimal view with one button through its fades, frame by frame at 60 frames a second, so
// the 0.2 s fade takes 12 frames. The view drives the CanvasGroup beside it, and the tests read
// alpha and the two input flags from that group. Two states are kept apart: IsShown() changes as
// soon as a show or hide is asked for, while isShow turns true only once the fade-in has finished.
class PanelView : public BaseView {
 public:
  void InitView() override {}
  void SetLangText() override {}
};

class BaseViewTest : public SceneTest {
 protected:
  // The group starts transparent and locked, the state of a hidden view, and the whole tree is
  // built before scene.Begin() starts it.
  BaseViewTest() {
    engine::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->SetStretch();
    engine::GameObject* root = canvas->CreateChild("PanelView");
    root->AddComponent<engine::RectTransform>()->SetStretch();
    group = root->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->interactable = group->blocksRaycasts = false;
    view = root->AddComponent<PanelView>();
    engine::GameObject* b = root->CreateChild("okBtn");
    b->AddComponent<engine::RectTransform>()->SetFixed({0.5f, 0.5f}, {0, 0}, {200, 100});
    b->AddComponent<engine::Image>();
    button = b->AddComponent<engine::Button>();
    button->AddListener([this] { ++clicks; });
    scene.Begin();
  }

  // What a finger does to the button: counted only when it takes taps.
  void TapButton() {
    // The handlers below are called directly, so this check is what makes a locked group swallow
    // the tap.
    if (!button->AcceptsPointer()) return;
    button->OnPointerDown({360, 640});
    button->OnPointerUp({360, 640});
    button->OnPointerClick();
  }

  engine::CanvasGroup* group;
  PanelView* view;
  engine::Button* button;
  int clicks = 0;
};

}  // namespace

TEST_F(BaseViewTest, ShowFadesInOverAFifthOfASecondAndTakesTapsOnlyOnceShown) {
  ASSERT_FALSE(view->IsShown());
  view->ShowView();
  EXPECT_EQ(group->alpha, 0);
  EXPECT_TRUE(view->IsShown()) << "a view fading in counts as on screen";
  Frames(6);
  EXPECT_NEAR(group->alpha, 0.5f, 0.01f);
  TapButton();
  // Eleven frames in, one short of the end, the view must still refuse taps.
  Frames(5);
  TapButton();
  EXPECT_EQ(clicks, 0) << "no taps while fading";
  EXPECT_FALSE(view->isShow);
  Frames(1);  // 12 frames = 0.2 s
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(view->isShow);
  TapButton();
  EXPECT_EQ(clicks, 1);
}

TEST_F(BaseViewTest, HideFadesOutFromTheCurrentAlphaAndLocksAtOnce) {
  view->ShowView();
  Frames(12);
  view->HideView();
  EXPECT_FALSE(view->IsShown()) << "being hidden is no longer on screen";
  TapButton();
  EXPECT_EQ(clicks, 0) << "locked from the start of the fade";
  Frames(6);
  EXPECT_NEAR(group->alpha, 0.5f, 0.01f);
  Frames(6);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(view->isShow);
  EXPECT_TRUE(view->gameObject()->activeSelf()) << "fading leaves the object active";

  // A hide cut short by a show: the old fade must not finish later and hide the view again.
  view->ShowView();
  Frames(6);
  view->HideView();
  Frames(3);
  float alphaAtShow = group->alpha;
  // A hide always lasts the full 0.2 s: after 3 of 12 frames a quarter of 0.5 is gone, leaving
  // 0.375. At a fixed speed it would be 0.25.
  EXPECT_NEAR(alphaAtShow, 0.375f, 0.01f) << "the hide starts from the half-shown alpha";
  view->ShowView();
  // Long enough for both the new show (12 frames) and the 9 frames the dropped hide had left.
  Frames(30);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(view->isShow);
  EXPECT_TRUE(view->IsShown());
}
