/*
 * Pins down the arithmetic of a single upgrade line: its value, next value and two prices,
 * computed from the permanent level in the preferences and the in-battle level in memory. A line
 * reads its stored level when it is built, applies research first and equipped cards after it, and
 * recomputes on a level-up or on UpdateValue. The fixture supplies an empty lab and card
 * collection through their global instances, so a test adds bonuses before it builds the line. The
 * expected numbers follow from the one shared record below.
 */
#include "game/upgrades/UpgradeItemModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/cards/CardsData.h"
#include "game/research/ResearchLabData.h"

namespace {

using TYPE = UpgradeItemModel::TYPE;

// With these numbers the attack form runs 10, 12.5, 15.5, 19, 23 and the health form 10, 12, 14.5,
// 17.5, 21. Coin prices run 100, 120, 145, 175 and gold prices 300, 340, 390, 450, 520. A maxValue
// of 0 means no cap.
UpgradeItemData Record(const std::string& nameID, double maxValue = 0) {
  UpgradeItemData r;
  r.nameID = nameID;
  r.startValue = 10;
  r.levelUpBase = 2;
  r.levelUpMulti = 0.5;
  r.maxValue = maxValue;
  r.lvlupStartCoin = 100;
  r.lvlupBaseCoinPrice = 20;
  r.lvlupMultiCoinPrice = 5;
  r.lvlupStartGold = 300;
  r.lvlupBaseGoldPrice = 40;
  r.lvlupMultiGoldPrice = 10;
  return r;
}

// A research lab and a card collection that live only in memory: the upgrade lines read them
// through their instances and by name.
class BonusFixture : public ::testing::Test {
 protected:
  // The set is chosen by number but looked up by the key "Set_1", so the two must agree or no card
  // would count as equipped.
  BonusFixture() {
    engine::Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(false);
    ResearchLabData::instance = &lab;
    CardsData::instance = &cards;
    cards.currentSetChoosed = 1;
    cards.cardsInSetsDict["Set_1"] = {};
  }
  // Both instances point at members of this fixture and must be cleared before those members are
  // destroyed.
  ~BonusFixture() override {
    ResearchLabData::instance = nullptr;
    CardsData::instance = nullptr;
    engine::Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(true);
  }

  // Everything goes into the attack list, even research for health lines: the lookup goes by name,
  // so the list an item sits in doesn't matter here.
  void Research(const std::string& name, double value) {
    auto item = std::make_unique<ResearchLabItemModel>();
    item->researchItemName = name;
    item->currentValue = value;
    lab.AttackResearchItems.push_back(std::move(item));
  }
  // An owned card; equipped in the selected set when inSet.
  void Card(const std::string& name, double value, bool inSet) {
    CardItemModel card(&cards);
    card.cardItemName = name;
    card.cardCurrentLevel = 1;
    card.currentValue = value;
    cards.cardItemsList.push_back(card);
    if (inSet) cards.cardsInSetsDict["Set_1"].push_back(name);
  }

  ResearchLabData lab;
  CardsData cards;
};

using UpgradeItemModelTest = BonusFixture;

TEST_F(UpgradeItemModelTest, ValuesAndPricesFollowTheLevelFormsOfTheirType) {
  struct Case {
    TYPE type;
    int itemID;
    int baseLevel, inGameLevel;
    double current, next;
    float coin, gold;
  };
  // Attack form adds L(L+1)/2 multis, health form L(L-1)/2; prices always use L(L-1)/2.
  // Coin prices follow the in-battle level, gold prices the permanent one (one ahead on attack 0).
  const Case cases[] = {
      {TYPE::ATK, 0, 0, 0, 10, 12.5, 100, 340},       {TYPE::ATK, 0, 1, 0, 12.5, 15.5, 100, 390},
      {TYPE::ATK, 0, 3, 0, 19, 23, 100, 520},         {TYPE::ATK, 0, 0, 3, 19, 23, 175, 340},
      {TYPE::ATK, 0, 2, 1, 19, 23, 120, 450},         {TYPE::ATK, 4, 0, 0, 10, 12.5, 100, 300},
      {TYPE::ATK, 4, 3, 0, 19, 23, 100, 450},         {TYPE::HP, 0, 0, 0, 10, 12, 100, 300},
      {TYPE::HP, 0, 1, 0, 12, 14.5, 100, 340},        {TYPE::HP, 0, 3, 0, 17.5, 21, 100, 450},
      {TYPE::COIN, 2, 0, 1, 12, 14.5, 120, 300},      {TYPE::SATELLITE, 8, 1, 2, 17.5, 21, 145, 340},
  };
  // Take attack item 0 at 2+1. The total level 3 gives 10 + 3 * 2 + 6 * 0.5 = 19. The coin price
  // uses in-battle level 1, 100 + 20 = 120. The gold price uses level 3, one ahead of the
  // permanent 2: 300 + 3 * 40 + 3 * 10 = 450.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(UpgradeItemModel::TypeName(c.type)) + " item " + std::to_string(c.itemID) + " at " +
                 std::to_string(c.baseLevel) + "+" + std::to_string(c.inGameLevel));
    // Must come before the line is built, as the constructor reads the level. Each case overwrites
    // the same key.
    engine::Prefs::SetInt("LINE", c.baseLevel);
    UpgradeItemModel line(c.itemID, Record("LINE"), c.type);
    EXPECT_EQ(line.baseLevel, c.baseLevel);
    for (int i = 0; i < c.inGameLevel; ++i) line.UpInGameLevel();
    EXPECT_DOUBLE_EQ(line.currentValue, c.current);
    EXPECT_DOUBLE_EQ(line.nextValue, c.next);
    EXPECT_FLOAT_EQ(line.upgradeCoin, c.coin);
    EXPECT_FLOAT_EQ(line.upgradeGold, c.gold);
  }
}

TEST_F(UpgradeItemModelTest, PermanentLevelsComeFromTheStoreAndDamagedOnesReadZero) {
  engine::Prefs::SetInt("ATK", 4);
  EXPECT_EQ(UpgradeItemModel(0, Record("ATK"), TYPE::ATK).baseLevel, 4);
  EXPECT_EQ(UpgradeItemModel(0, Record("NEVER_BOUGHT"), TYPE::ATK).baseLevel, 0);

  // Three forms of damage: text, a float and a negative number. The text "12" is not parsed into a
  // level, and 3.0 is refused although it is whole.
  engine::Prefs::SetString("HP", "12");
  engine::Prefs::SetFloat("REGEN", 3.0f);
  engine::Prefs::SetInt("DODGE", -2);
  for (const char* damaged : {"HP", "REGEN", "DODGE"}) {
    // Each message must come from the line just built, not from an earlier round.
    engine::Log::ClearRecent();
    UpgradeItemModel line(0, Record(damaged), TYPE::HP);
    EXPECT_EQ(line.baseLevel, 0) << damaged;
    EXPECT_DOUBLE_EQ(line.currentValue, 10) << damaged;
    EXPECT_NE(engine::Log::Recent().find(std::string("upgrade line \"") + damaged + "\""), std::string::npos);
  }

  // The key still holds the text "12", so this line starts from permanent level 0 and two
  // purchases bring it to 2.
  UpgradeItemModel line(0, Record("HP"), TYPE::HP);
  line.UpInGameLevel();
  EXPECT_EQ(engine::Prefs::GetString("HP"), "12") << "in-battle levels are never saved";
  line.UpBaseLevel();
  line.UpBaseLevel();
  EXPECT_EQ(engine::Prefs::GetInt("HP"), 2) << "a bought level replaces the damaged value";
  EXPECT_EQ(line.GetBaseLevel(), 2);
  EXPECT_DOUBLE_EQ(line.currentValue, 17.5) << "value from the total level 3";
  EXPECT_FLOAT_EQ(line.upgradeCoin, 120) << "coin price from the in-battle level 1";
  EXPECT_FLOAT_EQ(line.upgradeGold, 390) << "gold price from the permanent level 2";
}

TEST_F(UpgradeItemModelTest, ALineCapsWhenTheNextPlainValueWouldPassItsMaximum) {
  UpgradeItemModel capped(1, Record("ATK_RANGE", 15.5), TYPE::ATK);  // values 10, 12.5, 15.5, 19
  capped.UpInGameLevel();
  EXPECT_DOUBLE_EQ(capped.nextValue, 15.5) << "equal to the cap is still a level";
  // At level 2 the next plain value would be 19, past 15.5, so the marker -1 takes its place.
  capped.UpInGameLevel();
  EXPECT_DOUBLE_EQ(capped.currentValue, 15.5);
  EXPECT_EQ(capped.nextValue, -1);
  EXPECT_TRUE(capped.IsAtCap());
  EXPECT_FLOAT_EQ(capped.upgradeCoin, 145) << "prices are still computed at the cap";

  UpgradeItemModel uncapped(1, Record("ATK_RANGE", 0), TYPE::ATK);
  for (int i = 0; i < 200; ++i) uncapped.UpInGameLevel();
  EXPECT_GT(uncapped.nextValue, uncapped.currentValue) << "maxValue 0 never caps";

  // The cap is judged before bonuses: research may lift the value past it.
  Research("ATK_RANGE", 50);
  // The next plain value is 12.5, equal to the cap and so allowed; the 50 from research is added
  // afterwards, giving 60 and 62.5.
  UpgradeItemModel boosted(1, Record("ATK_RANGE", 12.5), TYPE::ATK);
  EXPECT_DOUBLE_EQ(boosted.currentValue, 60);
  EXPECT_DOUBLE_EQ(boosted.nextValue, 62.5);
  boosted.UpInGameLevel();
  // One level on, the next plain value 15.5 passes 12.5. Adding the research to the marker would
  // give 49, which would look like a real value.
  EXPECT_EQ(boosted.nextValue, -1) << "no bonus is added to the cap marker";
}

TEST_F(UpgradeItemModelTest, ResearchAndEquippedCardsAdjustTheLinesTheyNameWithinTheirType) {
  Research("ATK", 0.1);
  Research("ATK_SPEED", 0.1);
  Research("CRIT_PER", 0.05);
  Research("ATK_RANGE", 3);
  Research("HP", 0.5);
  Research("REGEN", 0.1);
  Research("DEAD_HIT_CHANCE", 9);  // no research rule for this line: ignored
  // A card's name may differ from the line it lifts: DEAD_HIT acts on DEAD_HIT_CHANCE,
  // DAMAGE_RETURN on DAMAGE_RETURN_PER and BOMB_RANGE on BOOM_RANGE.
  Card("ATK", 0.2, true);
  Card("ATK_SPEED", 0.5, true);
  Card("CRIT_PER", 0.5, true);
  Card("DEAD_HIT", 0.5, true);
  Card("HP", 0.2, false);  // owned but not equipped: no bonus
  Card("REGEN", 1, true);
  Card("DAMAGE_RETURN", 0.5, true);
  Card("MISSILE_DAMAGE", 1, true);
  Card("BOMB_RANGE", 0.1, true);

  // No level is stored for these names, so the current value is the start value plus bonuses and
  // nothing else.
  auto valueOf = [](TYPE type, const std::string& nameID, double start) {
    UpgradeItemData r = Record(nameID);
    r.startValue = start;
    return UpgradeItemModel(0, r, type).currentValue;
  };
  // Speed and regeneration research add a share of the start value, 0.1 * 0.1. The sum must be
  // rounded as the model rounds it, because the comparison below allows only a few units in the
  // last place of a double.
  const double tenth = static_cast<double>(static_cast<float>(0.1 * 0.1));  // rounded to single precision
  struct Case {
    TYPE type;
    const char* nameID;
    double start, expected;
  };
  // Research comes before the card's factor. Attack gives 100 * 1.1 * 1.2 = 132, while critical
  // chance adds its research flat: (0.5 + 0.05) * 1.5 = 0.825.
  const Case cases[] = {
      {TYPE::ATK, "ATK", 100, 100 * 1.1 * 1.2},
      {TYPE::ATK, "ATK_SPEED", 0.1, (0.1 + tenth) * 1.5},
      {TYPE::ATK, "CRIT_PER", 0.5, (0.5 + static_cast<double>(0.05f)) * 1.5},
      {TYPE::ATK, "ATK_RANGE", 35, 38},
      {TYPE::ATK, "DEAD_HIT_CHANCE", 0.02, 0.03},
      {TYPE::HP, "HP", 100, 150},
      {TYPE::HP, "REGEN", 0.1, (0.1 + tenth) * 2},
      {TYPE::HP, "DAMAGE_RETURN_PER", 0.2, 0.3},
      {TYPE::SATELLITE, "MISSILE_DAMAGE", 30, 60},
      {TYPE::SATELLITE, "BOOM_RANGE", 10, 11},
      // Rules belong to their own type and name.
      {TYPE::HP, "ATK", 100, 100},
      {TYPE::COIN, "HP", 100, 100},
      {TYPE::COIN, "DISCOUNT", 0.1, 0.1},
      {TYPE::ATK, "DAMAGE_RETURN_PER", 0.2, 0.2},
      {TYPE::SATELLITE, "ATK", 5, 5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(valueOf(c.type, c.nameID, c.start), c.expected)
        << UpgradeItemModel::TypeName(c.type) << " " << c.nameID;

  // The next value gets the same bonuses.
  UpgradeItemModel atk(0, Record("ATK"), TYPE::ATK);
  EXPECT_DOUBLE_EQ(atk.nextValue, 12.5 * 1.1 * 1.2);
  EXPECT_FLOAT_EQ(atk.upgradeGold, 340) << "prices take no bonus";

  // Taking the card out of the set removes its bonus at the next recomputation.
  cards.cardsInSetsDict["Set_1"].erase(cards.cardsInSetsDict["Set_1"].begin());
  // A line keeps its computed value until asked to recompute, so the removed card has no effect
  // before this call. Research alone then leaves 10 * 1.1 = 11.
  atk.UpdateValue();
  EXPECT_DOUBLE_EQ(atk.currentValue, 11);
}

TEST_F(UpgradeItemModelTest, WithoutLabOrCardsTheLinesTakeThePlainValues) {
  Research("ATK", 1);
  Card("ATK", 1, true);
  ResearchLabData::instance = nullptr;
  CardsData::instance = nullptr;
  // A null instance means no bonus, though the fixture's lab and cards both hold a matching entry.
  EXPECT_DOUBLE_EQ(UpgradeItemModel(0, Record("ATK"), TYPE::ATK).currentValue, 10);
  ResearchLabData::instance = &lab;
  // The lab alone doubles the value, 10 * (1 + 1) = 20; the last check reaches the same 20 through
  // the card alone. Either source must work without the other.
  EXPECT_DOUBLE_EQ(UpgradeItemModel(0, Record("ATK"), TYPE::ATK).currentValue, 20);
  lab.AttackResearchItems.clear();  // a lab without the item
  CardsData::instance = &cards;
  EXPECT_DOUBLE_EQ(UpgradeItemModel(0, Record("ATK"), TYPE::ATK).currentValue, 20);
}

}  // namespace
