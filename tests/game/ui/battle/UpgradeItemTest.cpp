// Upgrade rows: the price they charge, the value texts, buying with coins in battle and with gold in
// the Factory, and holding the button to keep buying.

#include "game/ui/battle/UpgradeItem.h"

#include "BattleScreenFixture.h"
#include "engine/prefs/Prefs.h"
#include "game/battle/TurretController.h"

namespace {

class UpgradeItemTest : public BattleScreenFixture {
 protected:
  UpgradeItemModel& Coin(int i) { return dm->turretCoinUpgradeData.at(static_cast<size_t>(i)); }
  UpgradeItemModel& Attack(int i) { return dm->turretAttackUpgradeData.at(static_cast<size_t>(i)); }
  UpgradeItemModel& Health(int i) { return dm->turretHpUpgradeData.at(static_cast<size_t>(i)); }
};

}  // namespace

TEST_F(UpgradeItemTest, EffectivePriceTakesTheDiscountLineThenTheCardHalvesToEven) {
  struct Case {
    // A negative card value means no card is equipped, which is a different case from an equipped
    // card worth 0.
    double discountLine, card, goldResearch;
    float coinPrice, goldPrice;
  };
  const Case cases[] = {
      {0, -1, 0, 125, 125},        // nothing applies
      {0.1, -1, 0, 112, 125},      // 112.5 rounds to the even 112
      {0.1, 0.2, 0, 90, 125},      // then 112 - round(22.4)
      {0, 0.2, 0, 100, 125},       // the card alone
      {0.5, -1, 0.1, 62, 112},     // 62.5 -> 62; gold 112.5 -> 112
      {0, 0, 0.3, 125, 88},        // a card at 0 changes nothing; gold 87.5 -> 88
  };
  // Each case builds a new scene, so a card or research set for one does not leak into the next.
  // The coin price ignores the gold research, and the gold price ignores the discount line and the
  // card: the fifth case gives 62 coins from the line alone and 112 gold from the research alone.
  for (const Case& c : cases) {
    Build();
    Coin(5).currentValue = c.discountLine;
    if (c.card >= 0) EquipCard("DISCOUNT", c.card);
    if (c.goldResearch > 0) SetResearch("GOLD_DISCOUNT", c.goldResearch);
    // This is a copy, so the 125 prices stay out of the upgrade table.
    UpgradeItemModel line = Attack(0);
    line.upgradeCoin = 125;
    line.upgradeGold = 125;
    EXPECT_EQ(UpgradeItem::EffectivePrice(line, UpgradeItem::TYPE::IN_GAME), c.coinPrice)
        << "discount " << c.discountLine << " card " << c.card;
    EXPECT_EQ(UpgradeItem::EffectivePrice(line, UpgradeItem::TYPE::FACTORY), c.goldPrice)
        << "research " << c.goldResearch;
  }
}

// The card has a level and a value of 0.5 but is only added to the list of cards, not equipped. If
// owning it were enough, the price of 125 would drop by half.
TEST_F(UpgradeItemTest, ACardOutsideTheSetGivesNoDiscount) {
  Build();
  CardItemModel card(cards);
  card.cardItemName = "DISCOUNT";
  card.cardCurrentLevel = 1;
  card.currentValue = 0.5;
  cards->cardItemsList.push_back(card);
  UpgradeItemModel line = Attack(0);
  line.upgradeCoin = 125;
  EXPECT_EQ(UpgradeItem::EffectivePrice(line, UpgradeItem::TYPE::IN_GAME), 125);
}

TEST_F(UpgradeItemTest, ValueTextsShowPercentagesCooldownsAndTwoDecimals) {
  Build();
  struct Case {
    UpgradeItemModel* line;
    double value;
    const char* text;
  };
  // Cooldown lines store a value that grows with upgrades, and the text mirrors it around the
  // starting figure so that the player sees it fall: 23 is 3 above 20 and reads 17.
  const Case cases[] = {
      {&Attack(3), 0.05, "5%"},      // CRIT_CHANCE
      {&Attack(4), 0.125, "12.50%"},  // CRIT_PER
      {&Attack(0), 12, "12"},        // a whole number drops its zeros
      {&Attack(0), 12.5, "12.50"},
      {&Attack(2), 1.2345, "1.23"},
      {&Health(8), 23, "17"},        // SHIELD_CD: 20 - (23 - 20)
      {&dm->turretSatelliteUpgradeData.at(8), 12.5, "7.50"},  // MISSILE_CD: 10 - 2.5
  };
  for (const Case& c : cases) EXPECT_EQ(UpgradeItem::ValueText(*c.line, c.value), c.text) << c.line->nameID;
}

TEST_F(UpgradeItemTest, ALineAtItsCapShowsMaxTwiceAndCannotBeBought) {
  // The line belongs to a locked tier by default and would have no row, so it joins the first tier
  // before Build reads the tiers.
  tiers.ATK[0].attSet.push_back("CRIT_CHANCE");
  Build();
  // With this many coins, the cap is the one thing that can disable the button.
  StartBattle(100000);
  UpgradeItem* row = Row("CRIT_CHANCE");
  ASSERT_NE(row, nullptr);
  Attack(3).inGameLevel = 3;  // 0.03: the cap
  Attack(3).UpdateValue();
  ASSERT_TRUE(Attack(3).IsAtCap());
  row->InitView(Attack(3));
  Frames(1);
  EXPECT_EQ(row->nextValueTxt->text, "MAX");
  EXPECT_EQ(row->priceUpdateTxt->text, "MAX");
  EXPECT_FALSE(row->upgradeBtn->interactable);
  // This call goes past the disabled button, so the purchase method has to refuse a capped line by
  // itself.
  row->UpgradeByCoin();
  EXPECT_EQ(Attack(3).inGameLevel, 3);
  EXPECT_EQ(gm->currentCoin, 100000);
}

TEST_F(UpgradeItemTest, BuyingWithCoinsChargesTheEffectivePriceAndRaisesTheLine) {
  Build();
  StartBattle(9);
  UpgradeItem* row = Row("ATK");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->priceUpdateTxt->text, "10");
  EXPECT_FALSE(row->upgradeBtn->interactable) << "9 coins do not buy a 10-coin level";
  ASSERT_TRUE(Tap("GameView/UpgradeItem:ATK"));
  row->UpgradeByCoin();  // as the tutorial calls it, past the button
  EXPECT_EQ(gm->currentCoin, 9);
  EXPECT_EQ(Attack(0).inGameLevel, 0);

  // The balance is written directly, and the row picks it up on the next frame. The purchase then
  // takes 10 of the 40 coins and the next level costs 15.
  gm->currentCoin = 40;
  Frames(1);
  EXPECT_TRUE(row->upgradeBtn->interactable);
  ASSERT_TRUE(Tap("GameView/UpgradeItem:ATK"));
  EXPECT_EQ(gm->currentCoin, 30);
  EXPECT_EQ(Attack(0).inGameLevel, 1);
  EXPECT_EQ(row->currentValueTxt->text, "12");
  EXPECT_EQ(row->nextValueTxt->text, "14");
  EXPECT_EQ(row->priceUpdateTxt->text, "15");
  EXPECT_EQ(gm->turretController->attack, 12) << "the turret takes the new attack at once";
  EXPECT_EQ(board->attackValueTxt->text, "12");
}

TEST_F(UpgradeItemTest, AHealthLevelRaisesTheTurretsMaximum) {
  Build();
  StartBattle(100);
  // Rows on a hidden tab ignore taps, so the defense tab has to be opened before its HP row can be
  // bought.
  ASSERT_TRUE(Tap("GameView/defenseTab"));
  ASSERT_TRUE(Tap("GameView/UpgradeItem:HP"));
  EXPECT_EQ(Health(0).inGameLevel, 1);
  EXPECT_EQ(gm->turretController->HPMax, 110);
  EXPECT_EQ(board->hpValueTxt->text, "110");
}

TEST_F(UpgradeItemTest, HoldingBuysFirstAfterHalfASecondThenEveryTenthOfAScaledSecond) {
  for (float speed : {1.0f, 2.0f}) {
    Build();
    StartBattle(100000);
    engine::Time::timeScale = speed;
    UpgradeItem* row = Row("ATK");
    ASSERT_NE(row, nullptr);
    auto bought = [&] { return Attack(0).inGameLevel; };
    // Runs frames until `scaledSeconds` of battle time have passed since the press.
    int done = 0;
    // Converts battle time to frames and runs just those not yet run. At speed 2 a frame covers
    // twice the battle time, so 0.55 s is 16 frames instead of 33. The checkpoints sit between the
    // purchases due at 0.5, 0.6, 0.7, 0.8 and 0.9 s, which keeps frame rounding from changing the
    // counts: one by 0.55, two by 0.65, five by 0.95.
    auto until = [&](float scaledSeconds) {
      const int target = static_cast<int>(scaledSeconds * 60 / speed);
      Frames(target - done);
      done = target;
    };

    row->upgradeBtn->OnPointerDown(Centre(row->upgradeBtn));
    until(0.45f);
    EXPECT_EQ(bought(), 0) << "speed " << speed;
    until(0.55f);
    EXPECT_EQ(bought(), 1) << "the first repeat at 0.5 s, speed " << speed;
    until(0.65f);
    EXPECT_EQ(bought(), 2);
    until(0.95f);
    EXPECT_EQ(bought(), 5);
    row->upgradeBtn->OnPointerUp(Centre(row->upgradeBtn));
    until(2);
    EXPECT_EQ(bought(), 5) << "releasing stops the repeats at once";
    EXPECT_FALSE(row->holdUpgradeItemButtonCoroutine);
  }
}

TEST_F(UpgradeItemTest, HoldingAnUnaffordableRowCostsNothingAndBuysOnceCoinsArrive) {
  Build();
  StartBattle(5);
  UpgradeItem* row = Row("ATK");
  row->HoldUpgradeItemButton();
  Seconds(1);
  EXPECT_EQ(Attack(0).inGameLevel, 0);
  EXPECT_EQ(gm->currentCoin, 5);
  // The hold is still running after a second of refusals, so the new coins are spent within two
  // repeat periods. They cover one level at 10; the next costs 15 and the balance is 0, so the
  // count stops at 1.
  gm->currentCoin = 10;
  Seconds(0.2f);
  EXPECT_EQ(Attack(0).inGameLevel, 1);
  EXPECT_EQ(gm->currentCoin, 0);
  row->ReleaseUpgradeItemButton();
}

TEST_F(UpgradeItemTest, FactoryRowsBuyPermanentLevelsWithGoldAndSaveThem) {
  Build();
  // This row is built on its own with the FACTORY type, because the battle board's rows spend
  // coins. It buys baseLevel, the level that is saved, and leaves inGameLevel at 0.
  engine::GameObject* object = BattleScreenScene::BuildUpgradeRow(*scene, UpgradeItem::TYPE::FACTORY);
  object->SetActive(true);
  auto* row = object->GetComponent<UpgradeItem>();
  row->InitView(Attack(0));
  EXPECT_EQ(row->priceUpdateTxt->text, "150") << "attack line 0 is priced one level ahead";
  gm->currentGold = 149;
  Frames(1);
  EXPECT_FALSE(row->isAvailableToBuy);
  // One gold short of 150, the direct call must change neither the level nor the balance.
  row->ProcessUpgradeItem();
  EXPECT_EQ(Attack(0).baseLevel, 0);
  EXPECT_EQ(gm->currentGold, 149);

  gm->currentGold = 1000;
  Frames(1);
  EXPECT_TRUE(row->isAvailableToBuy);
  row->ProcessUpgradeItem();
  EXPECT_EQ(Attack(0).baseLevel, 1);
  EXPECT_EQ(Attack(0).inGameLevel, 0);
  EXPECT_EQ(gm->currentGold, 850);
  EXPECT_EQ(engine::Prefs::GetInt("ATK", 0), 1);
  EXPECT_EQ(engine::Prefs::GetFloat("Gold", 0), 850);
  EXPECT_EQ(row->priceUpdateTxt->text, "200");
  EXPECT_NE(std::find(UpgradeItem::upgradeItems.begin(), UpgradeItem::upgradeItems.end(), row),
            UpgradeItem::upgradeItems.end())
      << "an active row is registered for the Factory's badge";
}
