// The home screen as drawn: what a player sees at the battle button, the tab bar and a locked
// world must be those controls, not something covering them. Set RINGWARDEN_SCREENSHOTS to a
// folder to keep the pictures.

#include <algorithm>
#include <cmath>

#include "../HomeFixture.h"
#include "../ScreenshotFixture.h"
#include "game/ui/framework/UiKit.h"

namespace {

class HomeScreenRenderTest : public ScreenshotFixture<HomeFixture> {
 protected:
  static bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
  }
  // Whether drawn or flat, the battle button is green and the locked one grey.
  static bool Greenish(engine::Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
  static bool Greyish(engine::Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.15f && c.r > 0.3f;
  }
};

}  // namespace

TEST_F(HomeScreenRenderTest, BattleButtonTabsAndLocksAreWhatThePlayerSees) {
  Start({{64, 12, 0, 0, 0, 0}, 19});
  Shoot("home");
  home()->scrollRectSnapperInst->snapTo(1);
  Seconds(0.5f);
  Shoot("home-world2");
  engine::Rect battle = engine::RectTransform::Of(Find("battleButton"))->ScreenRect();
  // Left of the label, on the button's face.
  EXPECT_TRUE(Greenish(Pixel({battle.x + 30, battle.y + battle.h * 0.6f})));
  EXPECT_TRUE(Near(Pixel({20, 1270}), UiKit::kPanel)) << "the tab bar is drawn at the bottom";
  EXPECT_TRUE(Near(Pixel({360, 10}), engine::Color::Lerp(UiKit::kBackground, UiKit::kPanel, 0.7f)));

  Toast::Show("Play more Battles to Unlock Cards!");
  Seconds(0.3f);
  Shoot("home-toast");
  engine::Rect toastRect = engine::RectTransform::Of(toast()->gameObject())->ScreenRect();
  EXPECT_TRUE(Near(Pixel({toastRect.x + 12, toastRect.y + toastRect.h / 2}), engine::Color::Hex(0x0F1329))) << "the toast is on top";

  home()->scrollRectSnapperInst->snapTo(2);
  Seconds(0.5f);
  Shoot("home-locked");
  engine::Rect lockedButton = engine::RectTransform::Of(Find("battleLockedButton"))->ScreenRect();
  EXPECT_TRUE(Greyish(Pixel({lockedButton.x + lockedButton.w - 30, lockedButton.y + lockedButton.h * 0.6f})));
}
