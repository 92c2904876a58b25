// The card screens on the real scene: the set row and its slot offer, chests paid once and drawn
// in full, the level-up by gems and by advertisement, equipping over a held battle, and the list of
// every card with its drop-level unlock.

#include <gtest/gtest.h>

#include "CardsScreenFixture.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/core/GlobalVars.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/cards/CardCell_InListController.h"
#include "game/ui/cards/CardsListPopUpController.h"

namespace {
// Plays the card screens as a player does, with the fixture writing gems, slots, cards and the
// equipped set to the store before the scene starts. Taps go through named buttons, and results
// are read back from the live card data, the shown cells and the store, so that a change kept only
// in memory would be noticed. A purchase is checked for both its price and its effect. Stored
// cards read "level#.#copies", and the tests rely on a level-up using five copies at the levels
// they try.
class CardsViewTest : public CardsScreenFixture {};

// One start state and the row it should give: the slots owned, the names equipped in set 1, and
// the cell names expected from left to right.
struct RowCase {
  int slots;
  std::vector<std::string> set;
  std::vector<std::string> cells;
};
}  // namespace

TEST_F(CardsViewTest, SetRowShowsTheSetsCardsItsEmptySlotsAndTheNextSlotsOffer) {
  // "maxSlot" is 5: the offer stands while fewer than 4 slots are owned.
  const RowCase cases[] = {{2, {"ATK"}, {"ATK", "NONE", "BUY_WITH_DIAMONDS"}},
                           {1, {}, {"NONE", "BUY_WITH_DIAMONDS"}},
                           {4, {"ATK", "HP"}, {"ATK", "HP", "NONE", "NONE"}},
                           {5, {"ATK"}, {"ATK", "NONE", "NONE", "NONE", "NONE"}}};
  for (const RowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.slots) + " slots");
    // Each case writes the same keys again, an empty set included, so nothing equipped by the case
    // before it stays in the store. SLOW is owned but in no set, which shows that the inventory
    // does not depend on the equipped cards.
    StartCards({0, c.slots, {{"ATK", "1#.#0"}, {"HP", "1#.#0"}, {"SLOW", "2#.#1"}}, c.set});
    OpenCards();
    EXPECT_EQ(Cells(view()->cardsInSetHolder), c.cells);
    EXPECT_EQ(Cells(view()->cardsInInventoryHolder), (std::vector<std::string>{"ATK", "HP", "SLOW"}))
        << "every owned card, in the file's order";
    // Only the first two cases have an offer cell; for the others Cell returns null and the price
    // check is skipped. The price depends on how many slots are already owned.
    if (CardCellController* offer = Cell("CardsViewController/CardCell:BUY_WITH_DIAMONDS"))
      EXPECT_EQ(Shown(offer->newSlotPriceTxt), std::to_string(cards()->GetUnlockSlotPrice(c.slots)));
  }
}

TEST_F(CardsViewTest, CountersShowCopiesInGreenOnceALevelIsThereAndTheLevelsReached) {
  StartCards({0, 2, {{"ATK", "3#.#7"}, {"HP", "1#.#2"}}, {"ATK"}});
  OpenCards();
  CardCellController* atk = Cell("cardsInInventoryHolder/CardCell:ATK");
  ASSERT_NE(atk, nullptr);
  // Seven copies cover the five needed, so the count turns green; HP with two stays plain.
  EXPECT_EQ(Shown(atk->cardsNumTxt), "<color=green>7</color>/5");
  // Stars count the levels gained above the first: level 3 shows 2, and the highest level, 10,
  // would show all 9.
  EXPECT_EQ(Shown(atk->cardStarsTxt), "2/9");
  EXPECT_TRUE(atk->cardEquippedIcon->activeSelf());
  CardCellController* hp = Cell("cardsInInventoryHolder/CardCell:HP");
  EXPECT_EQ(Shown(hp->cardsNumTxt), "2/5");
  EXPECT_EQ(Shown(hp->cardStarsTxt), "0/9");
  EXPECT_FALSE(hp->cardEquippedIcon->activeSelf());

  // Enough copies: both level-up buttons, with the gem price; too few: the hint instead.
  ASSERT_TRUE(Tap("cardsInInventoryHolder/CardCell:ATK"));
  EXPECT_TRUE(info()->upgradeCardHolder->activeSelf());
  EXPECT_FALSE(info()->infoCollectTextObj->activeSelf());
  EXPECT_EQ(Shown(info()->upgradeGemsCostTxt), "40");
  EXPECT_EQ(Shown(info()->equipBtnTxt), "Unequip");
  // Points the open pop-up at another card without closing it, so whatever ATK switched on must be
  // switched off again.
  info()->CreateMe("HP");
  EXPECT_FALSE(info()->upgradeCardHolder->activeSelf());
  EXPECT_TRUE(info()->infoCollectTextObj->activeSelf());
  EXPECT_EQ(Shown(info()->equipBtnTxt), "Equip");
  // At the highest level no level-up is offered, whatever the copies.
  Card("HP").cardCurrentLevel = 10;
  Card("HP").cardsCollectedCurrentNum = 12;
  // The fields were written directly, so the values derived from them have to be recalculated
  // before the pop-up reads the card.
  Card("HP").RefreshValue();
  info()->CreateMe("HP");
  EXPECT_FALSE(info()->upgradeCardHolder->activeSelf());
  EXPECT_EQ(Shown(info()->nextUpgradeValTxt), "MAX");
}

TEST_F(CardsViewTest, AFiveCardChestDrawsFiveAndPaysOnceForTwoQuickTaps) {
  StartCards({1000, -1, {}, {}});
  OpenCards();
  ASSERT_TRUE(Tap("cardsChestPopUpBtn"));
  ASSERT_TRUE(Tap("open_5_ChestBtn"));
  // The second tap does reach the button, hence the assert; it must neither pay nor draw again.
  ASSERT_TRUE(Tap("open_5_ChestBtn"));
  EXPECT_EQ(gm->currentGem, 1000 - cards()->GetOpen5Price());
  EXPECT_EQ(engine::Prefs::GetInt("Gem", -1), gm->currentGem);
  EXPECT_EQ(opening()->drawnCards.size(), 5u);
  // With no cards owned at the start, each draw adds exactly one to this sum: a new card brings
  // level 1 with no copies, a repeat brings one copy. Drawing ATK twice gives 1 + 1 = 2.
  EXPECT_EQ(TotalCopiesAndLevels(), 5);
  EXPECT_EQ(engine::Prefs::GetInt(CardsData::dropPointsKey, -1), 5);
  // Each drawn card must already be in the store while the reveal is still running, so closing the
  // game at this point loses nothing that was paid for.
  for (const std::string& name : opening()->drawnCards)
    EXPECT_EQ(engine::Prefs::GetString(CardItemModel::StoreKey(name), ""),
              CardItemModel::FormatStoredCard(Card(name).cardCurrentLevel, Card(name).cardsCollectedCurrentNum));

  // The faces turn in draw order; the close button works once the reveal is over.
  const auto* collectLook = opening()->closeBtn->gameObject()->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(collectLook, nullptr);
  EXPECT_FALSE(opening()->closeBtn->interactable);
  EXPECT_LT(collectLook->alpha, 0.5f) << "Collect shows faded while it takes no tap";
  EXPECT_FALSE(opening()->card_5[0].Image->gameObject()->activeSelf()) << "still on its back";
  Seconds(3);
  EXPECT_TRUE(opening()->closeBtn->interactable);
  EXPECT_EQ(collectLook->alpha, 1.0f);
  for (const auto& face : opening()->card_5) EXPECT_TRUE(face.Image->gameObject()->activeSelf());
  // The card's type names both the folder and the start of the file name, followed by the card's
  // own name and "_CARD".
  EXPECT_EQ(opening()->card_5[0].Image->sprite, "Sprites/Cards/" + CardItemModel::TypeName(Card(opening()->drawnCards[0]).cardType) +
                                                    "/" + CardItemModel::TypeName(Card(opening()->drawnCards[0]).cardType) +
                                                    "_" + opening()->drawnCards[0] + "_CARD");
  ASSERT_TRUE(Tap("CardsOpenChestPopUpController/closeBtn"));
  Frames(1);
  EXPECT_FALSE(opening()->gameObject()->activeSelf());
  EXPECT_FALSE(Cells(view()->cardsInInventoryHolder).empty()) << "the drawn cards are in the inventory";
}

TEST_F(CardsViewTest, PurchasesWithTooFewGemsTakeNothingAndSaySo) {
  // Everything but the gems is in place: five copies for the level-up and 25 points for the drop
  // level. A refusal can therefore only come from the 30 gems, against prices such as 40 for the
  // level and 100 for the drop level.
  StartCards({30, 2, {{"ATK", "1#.#5"}}, {}, 25});
  OpenCards();
  ASSERT_TRUE(Tap("CardsViewController/CardCell:BUY_WITH_DIAMONDS"));
  EXPECT_EQ(cards()->currentCardsSlots, 2);
  EXPECT_EQ(Toast::Last(), "Not enough gems!");
  ASSERT_TRUE(Tap("cardsChestPopUpBtn"));
  ASSERT_TRUE(Tap("open_1_ChestBtn"));
  EXPECT_FALSE(opening()->gameObject()->activeSelf());
  ASSERT_TRUE(Tap("cardsChestPopUp/closeClickedBtn"));
  ASSERT_TRUE(Tap("cardsInInventoryHolder/CardCell:ATK"));
  ASSERT_TRUE(Tap("upgradeCardClickedBtn"));
  EXPECT_EQ(Card("ATK").cardCurrentLevel, 1);
  info()->gameObject()->SetActive(false);
  // Opens the list directly instead of through the chest pop-up; CreateMe fills it and so has to
  // run before its button is tapped.
  view()->cardsListPopUpControllerInst->gameObject()->SetActive(true);
  view()->cardsListPopUpControllerInst->CreateMe();
  ASSERT_TRUE(Tap("unlockCardsLevelClickedBtn"));
  EXPECT_EQ(cards()->cardsToDropUnlockLevel, 0);
  // Checked once, after all four refusals, in memory and in the store, so a charge by any one of
  // them would show here.
  EXPECT_EQ(gm->currentGem, 30);
  EXPECT_EQ(engine::Prefs::GetInt("Gem", -1), 30);
}

TEST_F(CardsViewTest, ASlotBoughtWithGemsIsStoredAndTakesTheNextCard) {
  StartCards({500, 2, {{"ATK", "1#.#0"}, {"HP", "1#.#0"}, {"SLOW", "1#.#0"}}, {"ATK", "HP"}});
  OpenCards();
  // Both slots are taken, so equipping a third card must be refused with a message and leave the
  // set as it was.
  ASSERT_TRUE(Tap("cardsInInventoryHolder/CardCell:SLOW"));
  ASSERT_TRUE(Tap("equipClickedBtn"));
  EXPECT_EQ(Toast::Last(), "No free card slot in this set");
  EXPECT_FALSE(cards()->IsCardInSet("SLOW"));
  ASSERT_TRUE(Tap("CardViewInfoPopUpController/closeClickedBtn"));
  ASSERT_TRUE(Tap("CardsViewController/CardCell:BUY_WITH_DIAMONDS"));
  EXPECT_EQ(gm->currentGem, 300);
  EXPECT_EQ(engine::Prefs::GetInt(CardsData::slotsKey, -1), 3);
  Frames(1);
  // Three slots are owned now: two filled, one empty. Three is still fewer than four, so the next
  // offer follows.
  EXPECT_EQ(Cells(view()->cardsInSetHolder), (std::vector<std::string>{"ATK", "HP", "NONE", "BUY_WITH_DIAMONDS"}));
  ASSERT_TRUE(Tap("cardsInInventoryHolder/CardCell:SLOW"));
  ASSERT_TRUE(Tap("equipClickedBtn"));
  // The new card goes to the end of the stored set; the two already there keep their places.
  EXPECT_EQ(StoredValues::GetStringArray(CardsData::SetStoreKey(1)), (std::vector<std::string>{"ATK", "HP", "SLOW"}));
}

TEST_F(CardsViewTest, ALevelUpByAdvertisementNeedsItsCopiesAndAWatchedAdvertisement) {
  StartCards({0, 2, {{"ATK", "1#.#6"}}, {}});
  OpenCards();
  ASSERT_TRUE(Tap("cardsInInventoryHolder/CardCell:ATK"));
  // Skipped: nothing.
  ASSERT_TRUE(Tap("upgaredeCardWithAdClickedBtn"));
  // The skip button appears only some time into the advertisement. The limit of 600 frames turns a
  // button that never comes into a failed tap below instead of an endless loop.
  for (int i = 0; i < 600 && !Find("adSkipBtn"); ++i) Frames(1);
  Seconds(0.3f);
  ASSERT_TRUE(Tap("adSkipBtn"));
  // Gives a wrongly granted reward time to arrive, and the advertisement time to load again for
  // the second try.
  Seconds(1);
  EXPECT_EQ(Card("ATK").cardCurrentLevel, 1);
  // Watched to the end: one level, the rest of the copies kept, stored at once.
  ASSERT_TRUE(Tap("upgaredeCardWithAdClickedBtn"));
  Seconds(6);
  EXPECT_EQ(Card("ATK").cardCurrentLevel, 2);
  // Five of the six copies are spent and one is left, which is also too few for the direct reward
  // call further down.
  EXPECT_EQ(Card("ATK").cardsCollectedCurrentNum, 1);
  EXPECT_EQ(engine::Prefs::GetString("CARD_ATK", ""), "2#.#1");
  EXPECT_EQ(gm->currentGem, 0) << "the advertisement is the price";
  // A reward arriving when the copies are gone grants nothing.
  info()->upgradeCardWithAdApproved();
  EXPECT_EQ(Card("ATK").cardCurrentLevel, 2);
}

TEST_F(CardsViewTest, ALevelUpWithGemsPaysOnceAndPlaysTheAnimation) {
  StartCards({100, 2, {{"ATK", "1#.#5"}}, {"ATK"}});
  OpenCards();
  ASSERT_TRUE(Tap("cardsInInventoryHolder/CardCell:ATK"));
  ASSERT_TRUE(Tap("upgradeCardClickedBtn"));
  // Tap returning false is the expected result here: with no copies left the button can no longer
  // be reached, so a quick second tap cannot pay again. One level costs 40, leaving 60.
  EXPECT_FALSE(Tap("upgradeCardClickedBtn")) << "the copies are spent: the button is gone";
  EXPECT_EQ(gm->currentGem, 60);
  EXPECT_EQ(Card("ATK").cardCurrentLevel, 2);
  EXPECT_EQ(Card("ATK").cardsCollectedCurrentNum, 0);
  EXPECT_TRUE(info()->animator->GetBool("Upgrade"));
  Seconds(2);
  EXPECT_FALSE(info()->animator->GetBool("Upgrade")) << "the animation ends itself";
  EXPECT_EQ(Shown(Cell("cardsInInventoryHolder/CardCell:ATK")->cardStarsTxt), "1/9") << "the screen was rebuilt";
}

TEST_F(CardsViewTest, OverABattleTheScreenHoldsItAndAnEquippedCardChangesTheTurretAtOnce) {
  StartCards({0, 2, {{"ATK", "1#.#0"}, {"HP", "3#.#0"}}, {}});
  Quorvik::GlobalVars::gameSpeedTimeScale = 2;
  home()->GoBattle();
  Seconds(4);
  ASSERT_EQ(gm->currentState, GAME_STATE::PLAYING);
  // Kept for the end of the test: closing the screen has to bring back this speed, not the normal
  // speed of 1.
  const float speed = engine::Time::timeScale;
  ASSERT_GT(speed, 1);
  ASSERT_TRUE(Tap("cardsButtonIngame"));
  Seconds(0.3f);
  ASSERT_TRUE(view()->IsShown());
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  EXPECT_TRUE(view()->closeBtn->activeSelf());
  EXPECT_EQ(view()->scrollContentRectMask->bottom, 0);
  EXPECT_TRUE(ui->gameView->mainMenuResourcesHolder->activeSelf());

  // Read after the battle is held and before anything is equipped, so a rise below can only come
  // from the card.
  const float attack = gm->turretController->attack;
  const float hpMax = gm->turretController->HPMax;
  ASSERT_TRUE(Tap("cardsInInventoryHolder/CardCell:ATK"));
  ASSERT_TRUE(Tap("equipClickedBtn"));
  EXPECT_GT(gm->turretController->attack, attack);
  ASSERT_TRUE(Tap("CardViewInfoPopUpController/closeClickedBtn"));
  ASSERT_TRUE(Tap("cardsInInventoryHolder/CardCell:HP"));
  ASSERT_TRUE(Tap("equipClickedBtn"));
  EXPECT_GT(gm->turretController->HPMax, hpMax);
  ASSERT_TRUE(Tap("CardViewInfoPopUpController/closeClickedBtn"));
  // A spawn interval already running when the screen opened still ends; nothing after it comes.
  Seconds(1.5f);
  // Taken only after the wait above; read earlier, one last spawn could still change the count and
  // fail the comparison.
  const float hp = gm->turretController->HP;
  const int spawned = EnemyGenerator::instance->enemyGenInWave;
  const int killed = gm->currentKilledEnemy;
  Seconds(5);
  EXPECT_EQ(EnemyGenerator::instance->enemyGenInWave, spawned) << "nothing spawns while the screen is open";
  EXPECT_EQ(gm->currentKilledEnemy, killed);
  EXPECT_EQ(gm->turretController->HP, hp);

  ASSERT_TRUE(Tap("CardsViewController/closeBtn"));
  Frames(1);
  EXPECT_FALSE(view()->gameObject()->activeSelf());
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
  EXPECT_EQ(engine::Time::timeScale, speed) << "at the chosen battle speed";
  EXPECT_FALSE(ui->gameView->mainMenuResourcesHolder->activeSelf());
}

TEST_F(CardsViewTest, AtHomeTheScreenHasNoCloseButtonAndLeavesRoomForTheTabBar) {
  // No slot count is written and no card is owned, as for a player who opens the tab for the first
  // time; this is what brings up the hint checked below.
  StartCards({0, -1, {}, {}});
  ASSERT_TRUE(Tap("BottomHomeTab/cardsTab"));
  Seconds(0.3f);
  ASSERT_TRUE(view()->IsShown());
  EXPECT_FALSE(home()->IsShown());
  EXPECT_FALSE(view()->closeBtn->activeSelf());
  // The bottom inset keeps the scrolled cards clear of the tab bar; over a battle the same inset
  // is 0.
  EXPECT_GT(view()->scrollContentRectMask->bottom, 0);
  EXPECT_TRUE(view()->noCardsHintObj->activeSelf());
  EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
  tabs()->ChooseHome();
  Frames(1);
  EXPECT_FALSE(view()->gameObject()->activeSelf());
  EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
}

TEST_F(CardsViewTest, TheCardListShowsEachDropLevelAndUnlocksTheNextForItsGems) {
  StartCards({500, -1, {{"ATK", "1#.#0"}}, {}, 25});
  OpenCards();
  ASSERT_TRUE(Tap("cardsChestPopUpBtn"));
  Frames(1);
  EXPECT_TRUE(Find("cardsChestPopUp/unlockCardsNotificationObj")) << "25 points reach the next drop level";
  ASSERT_TRUE(Tap("showListCardsClickedBtn"));
  Frames(1);
  // Gives -1 for a card without a cell, so a missing cell fails the comparison instead of crashing
  // the test.
  auto status = [this](const std::string& name) {
    engine::GameObject* o = Find("CardsListPopUpController/CardListCell:" + name);
    return o ? static_cast<int>(o->GetComponent<CardCell_InListController>()->status) : -1;
  };
  using S = CardCell_InListController::cardStatus;
  EXPECT_EQ(status("ATK"), static_cast<int>(S::OWNED));
  // HP is not owned either, but it belongs to a drop level already open, so it reads NOT_OWNED;
  // SLOW waits for the next level and STACK_DAMAGE for a later one.
  EXPECT_EQ(status("HP"), static_cast<int>(S::NOT_OWNED));
  EXPECT_EQ(status("SLOW"), static_cast<int>(S::NEXT));
  EXPECT_EQ(status("STACK_DAMAGE"), static_cast<int>(S::LOCKED));
  EXPECT_EQ(Shown(view()->cardsListPopUpControllerInst->unlockGemsTxt), "100");

  ASSERT_TRUE(Tap("unlockCardsLevelClickedBtn"));
  Frames(1);
  EXPECT_EQ(gm->currentGem, 400);
  EXPECT_EQ(engine::Prefs::GetInt(CardsData::dropLevelKey, -1), 1);
  EXPECT_EQ(engine::Prefs::GetInt(CardsData::dropPointsKey, -1), 0);
  // One unlock moves both cards a step: SLOW from NEXT to NOT_OWNED, STACK_DAMAGE from LOCKED to
  // NEXT.
  EXPECT_EQ(status("SLOW"), static_cast<int>(S::NOT_OWNED));
  EXPECT_EQ(status("STACK_DAMAGE"), static_cast<int>(S::NEXT));
  // The unlock set the points back to 0, so the button goes away although 400 gems are left.
  EXPECT_FALSE(view()->cardsListPopUpControllerInst->unlockCards_ActiveButton->activeSelf());
}
