// The upgrade board: which rows each tab lists (by the Factory tiers), in what order, and how the
// tabs switch.

#include "game/ui/battle/MainBoard.h"

#include "BattleScreenFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"

namespace {

class MainBoardTest : public BattleScreenFixture {
 protected:
  std::vector<std::string> Shown(MainBoard::Tab tab) const {
    std::vector<std::string> names;
    for (UpgradeItem* row : board->ShownRows(tab)) names.push_back(row->gameObject()->name);
    return names;
  }
};

}  // namespace

TEST_F(MainBoardTest, TabsListTheLinesOfUnlockedTiersInTierThenSetOrder) {
  Build();
  StartBattle();
  using Names = std::vector<std::string>;
  // The attack list is ATK, ATK_RANGE, ATK_SPEED, ...; the tier names them ATK, ATK_SPEED, ATK_RANGE.
  EXPECT_EQ(Shown(MainBoard::Tab::ATTACK), (Names{"UpgradeItem:ATK", "UpgradeItem:ATK_SPEED", "UpgradeItem:ATK_RANGE"}));
  EXPECT_EQ(Row("CRIT_CHANCE"), nullptr) << "a line of a locked tier has no row on the board";
  EXPECT_EQ(board->attackItemList.size(), turret.ATK.size()) << "every line has its row, listed or not";

  // Unlocking the next tier in the Factory shows its lines the next time the tab is shown.
  gm->turretUnlockAtkLevel = 1;
  EXPECT_EQ(Row("CRIT_CHANCE"), nullptr);
  ASSERT_TRUE(Tap("GameView/atkTab"));
  EXPECT_EQ(Shown(MainBoard::Tab::ATTACK), (Names{"UpgradeItem:ATK", "UpgradeItem:ATK_SPEED", "UpgradeItem:ATK_RANGE",
                                                  "UpgradeItem:CRIT_CHANCE", "UpgradeItem:CRIT_PER"}));

  // A counter past the configured tiers lists every tier, and no row twice.
  gm->turretUnlockHpLevel = 99;
  ASSERT_TRUE(Tap("GameView/defenseTab"));
  EXPECT_EQ(Shown(MainBoard::Tab::DEFENSE), (Names{"UpgradeItem:HP", "UpgradeItem:REGEN", "UpgradeItem:SHIELD_CD"}));
  EXPECT_EQ(board->hpItemList.size(), turret.HP.size()) << "rows are made once and reused";

  // A counter below 0 still lists the free tier, as the Factory does: both read the same tiers.
  gm->turretUnlockResourceLevel = -2;
  ASSERT_TRUE(Tap("GameView/resourceTab"));
  EXPECT_EQ(Shown(MainBoard::Tab::RESOURCE), (Names{"UpgradeItem:KILLS_GOLD_BONUS"}));
}

TEST_F(MainBoardTest, OneTabAtATimeTakesTapsAndShowsItsChosenLook) {
  Build();
  StartBattle(1000);
  ASSERT_TRUE(Tap("GameView/resourceTab"));
  EXPECT_EQ(board->currentTab, MainBoard::Tab::RESOURCE);
  EXPECT_EQ(board->resourceView->alpha, 1);
  EXPECT_TRUE(board->resourceView->interactable);
  for (engine::CanvasGroup* other : {board->attackView, board->hpView, board->alliesView}) {
    EXPECT_EQ(other->alpha, 0);
    EXPECT_FALSE(other->blocksRaycasts);
  }
  EXPECT_TRUE(board->resourceTabOn->activeSelf());
  EXPECT_FALSE(board->resourceTabOff->activeSelf());
  EXPECT_FALSE(board->atkTabOn->activeSelf());
  EXPECT_TRUE(board->resourceTabAnimator->GetBool("Active"));
  EXPECT_FALSE(board->atkTabAnimator->GetBool("Active"));

  // The attack rows are behind a hidden page now: a tap on them does nothing.
  ASSERT_TRUE(Tap("GameView/UpgradeItem:ATK"));
  EXPECT_EQ(dm->turretAttackUpgradeData[0].inGameLevel, 0);
  EXPECT_EQ(gm->currentCoin, 1000);
}

TEST_F(MainBoardTest, BuyingTheDiscountLineRepricesTheResourceRowsAtOnce) {
  Build();
  gm->turretUnlockResourceLevel = 1;
  StartBattle(1000);
  ASSERT_TRUE(Tap("GameView/resourceTab"));
  UpgradeItem* kills = Row("KILLS_GOLD_BONUS");
  ASSERT_NE(kills, nullptr);
  EXPECT_EQ(kills->priceUpdateTxt->text, "10");
  ASSERT_TRUE(Tap("GameView/UpgradeItem:DISCOUNT"));
  EXPECT_EQ(gm->currentCoin, 990);
  EXPECT_NEAR(dm->turretCoinUpgradeData[5].currentValue, 0.1, 1e-9);
  EXPECT_EQ(kills->priceUpdateTxt->text, "9") << "10 less a tenth";
  EXPECT_EQ(Row("DISCOUNT")->currentValueTxt->text, "10%");
}
