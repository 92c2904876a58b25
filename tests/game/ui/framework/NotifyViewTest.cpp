// The toast: one second on screen, a second message replaces the text, it never takes taps.

#include "../HomeFixture.h"
#include "engine/ui/CanvasGroup.h"

class NotifyViewTest : public HomeFixture {};

TEST_F(NotifyViewTest, StaysASecondThenFadesOutEvenWhenReplaced) {
  Start({{3, 0, 0, 0, 0, 0}, 19});
  ASSERT_FALSE(toast()->IsShown());
  Toast::Show("first");
  EXPECT_TRUE(toast()->IsShown());
  EXPECT_EQ(toast()->contentTxt->text, "first");
  Seconds(0.5f);
  Toast::Show("second");
  EXPECT_EQ(toast()->contentTxt->text, "second");
  Seconds(0.45f);
  EXPECT_TRUE(toast()->IsShown());
  Seconds(0.1f);  // one second after the first
  EXPECT_FALSE(toast()->IsShown()) << "fading out one second after the first message";
  Seconds(0.25f);
  EXPECT_EQ(toast()->canvasGroup->alpha, 0);
  EXPECT_FALSE(toast()->isShow);
  Seconds(1);
  EXPECT_EQ(toast()->canvasGroup->alpha, 0) << "the second message's own timer hides nothing more";
}

TEST_F(NotifyViewTest, IsDrawnOnTopButTapsGoThroughToWhatIsUnderneath) {
  Start({{3, 0, 0, 0, 0, 0}, 19});
  engine::GameObject* view = toast()->gameObject();
  EXPECT_EQ(view->transform()->GetSiblingIndex() + 1, static_cast<int>(view->parent()->transform()->children().size()));
  // Over the battle button: the finger still starts the battle.
  engine::RectTransform::Of(view)->anchoredPosition.y = CentreOf("battleButton").y;
  Toast::Show("over the battle button");
  Seconds(0.3f);
  ASSERT_TRUE(toast()->isShow);
  TouchAt(CentreOf("battleButton"));
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
}
