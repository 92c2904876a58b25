// The battle-end screens and the advert as drawn: what a player sees at the wheel, the revive
// buttons and the advert must be those things, not something covering them. Set
// RINGWARDEN_SCREENSHOTS to a folder to keep the pictures.

#include <cmath>

#include "../ScreenshotFixture.h"
#include "BattleEndFixture.h"
#include "game/ui/framework/UiKit.h"

namespace {

class BattleEndRenderTest : public ScreenshotFixture<BattleEndFixture> {
 protected:
  static bool Near(engine::Color a, engine::Color b, float tolerance = 0.08f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
  }
};

}  // namespace

TEST_F(BattleEndRenderTest, ReviveResultWheelAndAdvertAsDrawn) {
  Start({.gems = 12});
  StartBattle();
  Seconds(3);
  DieAndWaitForScreen();
  Seconds(2.5f);
  Shoot("battleend-revive");
  // The gem button is itself on top where the player presses it, blue whether drawn or flat.
  engine::Rect gem = RectOf("RetriveView/gemBtn");
  engine::Color face = Pixel({gem.x + 200, gem.y + 40});
  EXPECT_TRUE(face.b > face.r + 0.2f) << face.r << "," << face.g << "," << face.b;

  ASSERT_TRUE(Tap("RetriveView/gemBtn"));
  Frames(2);
  gm->goldInGame = 125;
  DieAndWaitForScreen();
  Seconds(0.5f);
  Shoot("battleend-result");
  // The wheel's zones are where their contact shapes are: the middle of each band shows its colour.
  for (auto* zone : result()->wheelZones) {
    // At a quarter and three quarters of the band: the thin arrow can lie over one, not both.
    bool shown = false;
    for (float share : {0.25f, 0.75f}) {
      const float angle = zone->startAngle + (zone->endAngle - zone->startAngle) * share;
      shown = shown || Near(Pixel(zone->PointAt(angle, zone->innerRadius + 24)), zone->color);
    }
    EXPECT_TRUE(shown) << FinishGameMultiplierWheelObjectController::TypeName(zone->multiplierType);
  }

  ASSERT_TRUE(Tap("ResultView/multiplyWithAdClickedBtn"));
  Seconds(0.7f);
  Shoot("battleend-wheel-hit");
  Seconds(1);
  ASSERT_TRUE(adView->isPlaying);
  Seconds(1.5f);
  Shoot("battleend-ad");
  // The advert covers the result screen, with its skip button on top.
  engine::Rect skip = RectOf("adSkipBtn");
  EXPECT_FALSE(Near(Pixel({skip.x + 20, skip.y + skip.h / 2}), engine::Color::Hex(0x0F1329), 0.05f));
  engine::Rect claim = engine::RectTransform::Of(result()->claimBtn)->ScreenRect();
  EXPECT_FALSE(Near(Pixel({claim.x + 30, claim.y + claim.h / 2}), UiKit::kBlue, 0.15f)) << "the claim button is hidden";
}

TEST_F(BattleEndRenderTest, BossOfferOverTheBattleAndTheRewardPopUp) {
  Start();
  gameView()->ShowView();
  StartBattle();
  Seconds(2);
  gm->lastWave_Gold_Won = 12;
  gm->lastWave_Coins_Won = 30;
  EnemyGenerator::instance->bossKilled.Emit();
  Seconds(6);
  Shoot("battleend-boss");
  engine::Rect watch = RectOf("RewardBossPopUpController/watchAdBtn");
  engine::Color face = Pixel({watch.x + watch.w - 40, watch.y + 40});
  EXPECT_TRUE(face.g > face.r + 0.15f && face.g > face.b + 0.15f) << "the watch button is green and on top";

  gm->BackToHome();
  reward()->ShowView();
  Seconds(0.5f);
  Shoot("battleend-reward");
  engine::Rect twice = RectOf("RewardView/claimX2Btn");
  face = Pixel({twice.x + twice.w - 40, twice.y + 40});
  EXPECT_TRUE(face.g > face.r + 0.15f && face.g > face.b + 0.15f);
}
