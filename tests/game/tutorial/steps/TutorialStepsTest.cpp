// The tutorial's first steps in the real scene: what a new player is led through, what the overlay
// lets through, and where a restarted tutorial picks up.

#include <gtest/gtest.h>

#include "../../ui/HomeFixture.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/upgrades/factory/FactoryView.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/UpgradeItemModel.h"

namespace {

class TutorialStepsTest : public HomeFixture {
 protected:
  int Shown() const { return TutorialController::instance->ShownStep(); }

  // Runs frames until pred holds; false after the given seconds of game time.
  template <typename Pred>
  bool RunUntil(Pred pred, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (pred()) return true;
      Frames(1);
    }
    return pred();
  }

  const UpgradeItemModel* BattleAttackLine() const {
    for (const UpgradeItem* row : UpgradeItem::upgradeItems)
      if (row->type == UpgradeItem::TYPE::IN_GAME && row->currentData && row->currentData->nameID == "ATK")
        return row->currentData;
    return nullptr;
  }
};

TEST_F(TutorialStepsTest, ANewPlayerIsLedFromTheBattleButtonToThreeAttackUpgrades) {
  Start({.bestWaves = {}, .tutorialStep = 0});
  ASSERT_EQ(Shown(), 0);
  EXPECT_FALSE(ui->gameView->upgradeContentHolder->activeSelf());

  // A finger on the battle button meets the step's own control on top of it: the step starts the
  // battle and counts itself done.
  TouchAt(CentreOf("HomeView/battleButton"));
  Frames(2);
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
  EXPECT_EQ(TutorialController::tutorialStepReached, 1);
  EXPECT_EQ(Shown(), -1);

  // The third kill brings the board and stops the battle until the attack line is bought 3 times.
  ASSERT_TRUE(RunUntil([&] { return Shown() == 1; }, 120));
  EXPECT_EQ(gm->currentKilledEnemy, 3);
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  EXPECT_TRUE(ui->gameView->upgradeContentHolder->activeInHierarchy());
  EXPECT_TRUE(ui->gameView->upgradeTabsHolder->activeInHierarchy());
  gm->currentCoin = 1000;
  for (int tap = 1; tap <= 3; ++tap) {
    ASSERT_TRUE(Tap("TutorialStep_1/executeTutorialStepBtn"));
    Frames(1);
    ASSERT_NE(BattleAttackLine(), nullptr);
    EXPECT_EQ(BattleAttackLine()->inGameLevel, tap);
    EXPECT_EQ(TutorialController::tutorialStepReached, tap < 3 ? 1 : 2) << "after tap " << tap;
  }
  EXPECT_EQ(Shown(), -1);
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
}

TEST_F(TutorialStepsTest, AStepWaitsUnseenForItsScreenAndBlocksNothingMeanwhile) {
  Start({.bestWaves = {4}, .tutorialStep = 7});
  TutorialController::instance->CallTutorialStep(7, 0);
  Frames(2);
  // Called at home: the unlock button is not on screen, so the overlay draws nothing and the home
  // screen keeps its taps.
  EXPECT_EQ(Shown(), -1);
  EXPECT_FALSE(Find("TutorialStep_7")->GetComponent<TutorialOverlay>()->IsShowing());
  TouchAt(CentreOf("factoryTab"));
  Frames(2);
  ASSERT_EQ(Shown(), 7);

  gm->currentGold = 1000;
  ASSERT_TRUE(Tap("TutorialStep_7/executeTutorialStepBtn"));
  Frames(1);
  EXPECT_EQ(gm->turretUnlockAtkLevel, 1);
  EXPECT_EQ(gm->currentGold, 700);
  EXPECT_EQ(TutorialController::tutorialStepReached, 8);
  // The next step follows a second later, the touch blocker up until then.
  EXPECT_TRUE(TutorialController::instance->tutorialBlockTouchObj->activeSelf());
  Seconds(1.1f);
  EXPECT_FALSE(TutorialController::instance->tutorialBlockTouchObj->activeSelf());
  EXPECT_EQ(Shown(), 8);
}

TEST_F(TutorialStepsTest, TheFactoryGiftStepHasItsOwnButtonAndPaysOnce) {
  Start({.bestWaves = {4}, .tutorialStep = 6});
  TouchAt(CentreOf("factoryTab"));
  Frames(2);
  ASSERT_EQ(Shown(), 6);
  const float before = gm->currentGold;
  ASSERT_TRUE(Tap("TutorialStep_6/executeTutorialStepBtn"));
  EXPECT_FALSE(Tap("TutorialStep_6/executeTutorialStepBtn")) << "the step is gone after one tap";
  Seconds(1.2f);
  EXPECT_EQ(gm->currentGold, before + 500);
  EXPECT_EQ(Shown(), 7);
}

}  // namespace
