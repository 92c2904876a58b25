// The Factory as drawn: the unlock button says by its colour whether the tier is affordable, the
// rows are not covered by the unlock panel, and the badge on the Factory tab is drawn on the bar.
// Set RINGWARDEN_SCREENSHOTS to a folder to keep the pictures.

#include <algorithm>

#include "../../ui/ScreenshotFixture.h"
#include "FactoryFixture.h"
#include "game/ui/framework/UiKit.h"

namespace {

class FactoryScreenRenderTest : public ScreenshotFixture<FactoryFixture> {
 protected:
  // A point on a button's face, clear of its label and price.
  engine::Color FaceOf(const std::string& path) const {
    engine::Rect r = RectOf(path);
    return Pixel({r.x + 8, r.y + r.h * 0.45f});
  }
  static bool Orangeish(engine::Color c) { return c.r > 0.75f && c.g > 0.35f && c.g < 0.75f && c.b < 0.4f; }
  static bool Greyish(engine::Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.2f && c.r > 0.3f;
  }
};

}  // namespace

TEST_F(FactoryScreenRenderTest, UnlockButtonAndRowsShowWhatGoldCanBuy) {
  StartFactory({250, {{"ATK", 3}}});
  OpenFactory();
  Shoot("factory-attack-short");
  EXPECT_TRUE(Greyish(FaceOf("FactoryView/unlockAtkBtn"))) << "250 gold cannot pay for the 300 gold tier";
  // The last listed row sits above the panel, its buy button in view.
  engine::Rect panel = RectOf("FactoryView/unlockAtkPanel");
  engine::Rect lastRow = RectOf("FactoryView/UpgradeItem:" + locks().ATK[0].attSet.back());
  EXPECT_LE(lastRow.y + lastRow.h, panel.y);
  EXPECT_TRUE(Orangeish(FaceOf("FactoryView/UpgradeItem:ATK_SPEED/upgradeBtn")));

  // Too little gold: the notice says so over the Factory.
  ASSERT_TRUE(Tap("FactoryView/unlockAtkBtn"));
  Seconds(0.3f);
  Shoot("factory-attack-lack-gold");
  engine::Rect toastRect = RectOf("NotifyView");
  EXPECT_NEAR(Pixel({toastRect.x + 12, toastRect.y + toastRect.h / 2}).b, engine::Color::Hex(0x0F1329).b, 0.06f)
      << "the toast is drawn above the Factory";

  gm->currentGold = 300;
  Seconds(1.5f);
  Shoot("factory-attack-affordable");
  EXPECT_TRUE(Orangeish(FaceOf("FactoryView/unlockAtkBtn")));

  ASSERT_TRUE(Tap("FactoryView/unlockAtkBtn"));
  Seconds(1);
  Shoot("factory-attack-tier1");

  factory()->ClickDefenseTab();
  Frames(2);
  Shoot("factory-defense");
}

TEST_F(FactoryScreenRenderTest, AllTiersOpenAndTheBadge) {
  StartFactory({100000, {{"TurretUnlockAtkLevel", 10}, {"TurretUnlockResourceLevel", 3}}});
  Seconds(1.1f);
  ASSERT_TRUE(BadgeShown());
  Shoot("factory-badge-home");
  engine::Rect dot = RectOf("factoryTab/CheckFactoryNotificationController/notificationObj/dot");
  engine::Color c = Pixel({dot.x + dot.w * 0.25f, dot.y + dot.h * 0.5f});
  EXPECT_TRUE(c.r > 0.7f && c.b > 0.6f && c.g < 0.5f) << "the pink badge is drawn over the tab";

  OpenFactory();
  Shoot("factory-attack-all");
  factory()->ClickResourceTab();
  Frames(2);
  Shoot("factory-resource-all");
  EXPECT_FALSE(factory()->UnlockPanel(FactoryView::Tab::RESOURCE)->activeSelf());
}
