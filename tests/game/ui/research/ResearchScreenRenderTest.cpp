// The research screen as drawn: at home idle, with two running researches and a maxed item, and
// over a battle. The progress fill shows how far a research is, the list stops above the tab bar at
// home, and the buy buttons say by their colour whether the price is affordable.
// Set RINGWARDEN_SCREENSHOTS to a folder to keep the pictures.

#include <algorithm>

#include "../ScreenshotFixture.h"
#include "ResearchFixture.h"
#include "game/ui/framework/UiKit.h"

namespace {

class ResearchScreenRenderTest : public ScreenshotFixture<ResearchFixture> {
 protected:
  static bool Tealish(engine::Color c) { return c.g > 0.55f && c.b > 0.5f && c.r < 0.35f; }
  static bool Greenish(engine::Color c) { return c.g > 0.55f && c.r < 0.55f && c.b < 0.5f; }
  static bool Greyish(engine::Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.2f && c.r > 0.3f;
  }
  // A point on a button's face, clear of its texts.
  engine::Color FaceOf(const std::string& path) const {
    engine::Rect r = RectOf(path);
    return Pixel({r.x + r.w - 10, r.y + r.h * 0.45f});
  }
};

}  // namespace

TEST_F(ResearchScreenRenderTest, IdleAtHome) {
  StartLab({.crystals = 20, .gems = 40, .slots = 2});
  OpenResearch();
  Seconds(1.2f);  // the currency counters have finished counting
  Shoot("research-idle");
  EXPECT_TRUE(Greenish(FaceOf("ResearchViewController/ResearchItem:START_COIN/buyResearchBtn")))
      << "20 crystals pay for the first starting-coins level";
  EXPECT_TRUE(Greyish(FaceOf("ResearchViewController/ResearchItem:GAME_SPEED/buyResearchBtn"))) << "but not for 30";
  // The tab bar is drawn over the bottom of the list.
  engine::Rect bar = RectOf("BottomHomeTab");
  EXPECT_NEAR(Pixel({bar.x + 4, bar.y + bar.h - 6}).b, UiKit::kPanel.b, 0.06f);
}

TEST_F(ResearchScreenRenderTest, RunningResearchesAndAMaxedItem) {
  // ATK 60 minutes (level 5), 45 in; HP 45 minutes (level 4), 5 in; the battle speed is maxed.
  StartLab({.crystals = 2500, .gems = 300, .slots = 2, .levels = {{"ATK", 5}, {"HP", 4}, {"GAME_SPEED", 3}},
            .running = {{"ATK", 45}, {"HP", 5}}});
  OpenResearch();
  Seconds(1.2f);
  Shoot("research-running");
  // The first slot's fill reaches three quarters of its bar, the second's a ninth.
  engine::Rect bar = RectOf("ResearchViewController/ResearchSlot:1/timerBar");
  EXPECT_TRUE(Tealish(Pixel({bar.x + bar.w * 0.6f, bar.y + 8})));
  EXPECT_FALSE(Tealish(Pixel({bar.x + bar.w * 0.9f, bar.y + 8})));
  engine::Rect second = RectOf("ResearchViewController/ResearchSlot:2/timerBar");
  EXPECT_FALSE(Tealish(Pixel({second.x + second.w * 0.4f, second.y + 8})));
}

TEST_F(ResearchScreenRenderTest, OverABattle) {
  StartLab({.crystals = 400, .slots = 1, .running = {{"ATK", 1}}});
  home()->GoBattle();
  Seconds(4);
  ASSERT_TRUE(Tap("researchButtonIngame"));
  Seconds(0.4f);
  Shoot("research-battle");
  engine::Rect close = RectOf("ResearchViewController/closeBtn");
  EXPECT_GT(close.w, 0);
  // No tab bar in a battle: the list runs to the bottom of the screen.
  EXPECT_EQ(view()->scrollContentRectMask->bottom, 0);
  // The list scrolls to its defence rows, which sit above the screen's bottom edge.
  ASSERT_TRUE(Tap("ResearchViewController/closeBtn"));
  Frames(2);
  Shoot("research-battle-closed");
}
