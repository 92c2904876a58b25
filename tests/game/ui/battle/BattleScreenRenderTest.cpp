// The battle screen as drawn over a running battle of the real game (its own assets and texts): the
// board, its rows and tabs and the counters must be what a player sees where they are, not covered
// by something else. Set RINGWARDEN_SCREENSHOTS to a folder to keep the pictures.

#include <algorithm>

#include "../HomeFixture.h"
#include "../ScreenshotFixture.h"
#include "game/scene/BattleScreenScene.h"
#include "game/services/AdsControl.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battle/MainBoard.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/ui/framework/LocalizedLabel.h"

namespace {

class BattleScreenRenderTest : public ScreenshotFixture<HomeFixture> {
 protected:
  // The whole game, started past the tutorial.
  void StartGame() {
    engine::Prefs::SetInt("tutorialStepReached", 31);
    StoredValues::SetBool("isResearchUnlocked", true);
    StoredValues::SetBool("isCardsUnlocked", true);
    engine::Prefs::SetInt("RemainRetrive", 3);
    engine::Prefs::SetInt("FirstData", 1);
    BuildScene();
    // The game's scene has the battle and home; the battle screen joins it unless it already has.
    if (!ui->gameView) BattleScreenScene::Build(*scene, *gm, *ui);
    scene->Begin();
    Frames(30);
  }

  static bool Greenish(engine::Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
  static bool Greyish(engine::Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.15f && c.r > 0.25f;
  }
};

}  // namespace

TEST_F(BattleScreenRenderTest, BoardRowsTabsAndCountersAreWhatThePlayerSees) {
  StartGame();
  // Every fixed label of these screens has its text in the table.
  std::vector<LocalizedLabel*> labels;
  scene->FindObject("Canvas", true)->GetComponentsInChildren<LocalizedLabel>(labels, true);
  EXPECT_FALSE(labels.empty());
  for (LocalizedLabel* label : labels) EXPECT_TRUE(engine::Localization::Has(label->key)) << label->key;
  Shoot("battle-home");
  BaseView* guide = UIManager::View(ui->twUpView);
  ASSERT_NE(guide, nullptr);
  guide->ShowView();
  Seconds(0.3f);
  Shoot("battle-twup");
  ASSERT_TRUE(Tap("TWUpView/hideViewBtn"));
  Seconds(0.3f);
  EXPECT_FALSE(guide->IsShown());
  ASSERT_TRUE(Tap("battleButton"));
  gm->currentCoin = 60;
  Seconds(6);
  Shoot("battle-attack");

  // A row the player can afford shows a green buy button, inside the board and above the tabs.
  UpgradeItem* atk = Find("GameView/UpgradeItem:ATK")->GetComponent<UpgradeItem>();
  ASSERT_TRUE(atk->upgradeBtn->interactable);
  engine::Rect buy = engine::RectTransform::Of(atk->upgradeBtn->gameObject())->ScreenRect();
  engine::Rect tabs = RectOf("GameView/upgradeTabsHolder");
  EXPECT_LT(buy.y + buy.h, tabs.y);
  EXPECT_TRUE(Greenish(Pixel({buy.x + buy.w - 16, buy.y + buy.h * 0.5f})));

  gm->currentCoin = 0;
  Frames(2);
  Shoot("battle-attack-poor");
  EXPECT_TRUE(Greyish(Pixel({buy.x + buy.w - 16, buy.y + buy.h * 0.5f}))) << "an unaffordable row greys its button";

  ASSERT_TRUE(Tap("GameView/defenseTab"));
  Frames(2);
  Shoot("battle-defense");
  ASSERT_TRUE(Tap("GameView/alliesTab"));
  Frames(2);
  Shoot("battle-allies");
  ASSERT_TRUE(Tap("GameView/resourceTab"));
  Frames(2);
  Shoot("battle-resource");

  GameView* view = ui->gameView;
  view->ShowNewEnemyInfo(0);
  view->ShowWaveStartInfo("WAVE 3");
  view->ShowBossIncomming();
  Seconds(0.5f);
  Shoot("battle-banners");
  ASSERT_TRUE(Tap("GameView/enemyInfoButtonObj"));
  Frames(2);
  Shoot("battle-enemy-info");
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  ASSERT_TRUE(Tap("GameView/closePopUpBtn"));
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);

  // Later in the battle: enemies, damage numbers, rewards and the advertisement coin.
  scene->CreateObject("AdsControl")->AddComponent<AdsControl>()->currentAdsType = AdsControl::ADS_TYPE::LEGACY_NETWORK;
  view->rwCoinTimerRandom = 1;
  gm->MoreCoins(500);
  ASSERT_TRUE(Tap("GameView/atkTab"));
  Seconds(3);
  Shoot("battle-coin");
  EXPECT_TRUE(view->IsCoinShown());
  Seconds(9);
  UpgradeItem* attack = Find("GameView/UpgradeItem:ATK")->GetComponent<UpgradeItem>();
  for (int i = 0; i < 4; ++i) attack->upgradeBtn->OnPointerClick();
  EXPECT_EQ(attack->currentData->inGameLevel, 4);
  for (int i = 0; i < 600 && scene->pool().SpawnedCount(BattleScreenScene::kAttackTextTemplate) < 3; ++i) Frames(1);
  Shoot("battle-later");

  // Back home: the battle screen goes and the home bar counts the currencies.
  gm->BackToHome();
  Seconds(0.5f);
  Shoot("battle-back-home");
  EXPECT_FALSE(view->IsShown());
  EXPECT_TRUE(Find("mainMenuResourcesHolder")->activeSelf());
}
