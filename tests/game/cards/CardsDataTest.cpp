/*
 * Checks CardsData and its card records against a small card file and a preference store that
 * lasts from one load to the next. Tests that need saved state put it into Prefs before calling
 * Load, because it is read while the scene starts. They then act through CardsData or a card
 * record and compare the values in memory with the stored text, or load again to see what a
 * restart restores. A reference returned by Load belongs to that load's scene, so it must not be
 * used after the next one.
 */
#include "game/cards/CardsData.h"

#include <gtest/gtest.h>

#include "engine/Localization.h"
#include "game/core/Common.h"
#include "game/core/StoredValues.h"
#include "game/quests/DailyQuestsController.h"
#include "CardsFixture.h"

namespace {

using engine::Prefs;

class CardsDataTest : public CardsFixture {};

// The store is empty here, so slots, sets and drop level come from the file or from defaults, with
// no saved value overriding them.
TEST_F(CardsDataTest, LoadsCardsInFileOrderWithTheirRulesAndDefaults) {
  CardsData& data = Load(BaseData());
  ASSERT_EQ(CardsData::instance, &data);
  ASSERT_EQ(data.cardItemsList.size(), 4u);
  const char* order[] = {"ATK", "HP", "SLOW", "STACK_DAMAGE"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(data.cardItemsList[i].cardItemName, order[i]);
  EXPECT_EQ(data.GetCardItemData("SLOW")->cardType, CardItemModel::TYPE::RARE);
  EXPECT_EQ(data.GetCardItemData("STACK_DAMAGE")->cardType, CardItemModel::TYPE::EPIC);
  EXPECT_FLOAT_EQ(data.GetCardItemData("SLOW")->GetCardSpawnRatio(), 1.2f);

  EXPECT_EQ(data.currentCardsSlots, 2);  // "startSlot"
  EXPECT_EQ(data.maxCardsSlots, 4);
  EXPECT_EQ(data.currentSetsUnlocked, 2);
  EXPECT_EQ(data.currentSetChoosed, 1);
  EXPECT_EQ(data.cardsToDropUnlockLevel, 0);
  EXPECT_EQ(data.cardsToDropUnlockPoints, 0);
  EXPECT_EQ(data.cardsInSetsDict.size(), 2u);
  EXPECT_TRUE(data.cardsInSetsDict.at("Set_1").empty());
  EXPECT_TRUE(data.cardsInSetsDict.at("Set_2").empty());
  EXPECT_EQ(data.GetMaxLevel(), 3);
  EXPECT_EQ(data.GetQuantityForMerge(), 10);
  EXPECT_EQ(data.GetLevelUpGemPrice(), 7);
  EXPECT_EQ(data.GetOpen1Price(), 5);
  EXPECT_EQ(data.GetOpen5Price(), 20);
  EXPECT_EQ(data.GetCardDropLevels().size(), 3u);
  // At drop level 0 the next level is the second "cardLockConfig" entry, whose "unlockGems" is 50.
  EXPECT_EQ(data.GetNextDropLevelUnlockGems(), 50);
  // Nothing is written by loading alone.
  EXPECT_TRUE(Prefs::All().empty());
}

// The stored text is the level, the separator "#.#", then the copies. Empty pieces vanish before
// positions are counted, so in "#.#2" the 2 becomes the level, and pieces after the second are
// ignored. A piece that is no number, is negative or does not fit an int reads as 0 without
// spoiling the other one. A level above "maxLevel" is cut down to it, so 9 reads as 3.
TEST_F(CardsDataTest, StoredCardTextsReadAsLevelAndCopies) {
  struct Case {
    const char* stored;
    int level, copies;
  } cases[] = {
      {"2#.#5", 2, 5},    {"3#.#", 3, 0},     {"#.#2", 2, 0},  // empty pieces are dropped
      {"0#.#0", 0, 0},    {"", 0, 0},         {"garbage", 0, 0},
      {"2#.#x", 2, 0},    {"-1#.#4", 0, 4},   {"1#.#2#.#9", 1, 2},
      {"99999999999#.#1", 0, 1}, {" 2 #.# 7 ", 2, 7}, {"9#.#1", 3, 1},  // above "maxLevel" 3
  };
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    Prefs::SetString("CARD_HP", c.stored);
    const CardItemModel* hp = Load(BaseData()).GetCardItemData("HP");
    EXPECT_EQ(hp->cardCurrentLevel, c.level) << '"' << c.stored << '"';
    EXPECT_EQ(hp->cardsCollectedCurrentNum, c.copies) << '"' << c.stored << '"';
  }
  // A card key holding another store type is damaged too.
  Prefs::DeleteAll();
  Prefs::SetInt("CARD_HP", 4);
  EXPECT_EQ(Load(BaseData()).GetCardItemData("HP")->cardCurrentLevel, 0);
}

TEST_F(CardsDataTest, ValuesFollowTheHealthFormulaUpToTheHighestLevel) {
  // Texts and numbers in the record read alike: "0.1" is the float 0.1.
  const double start = 0.1f, base = 0.05f, multi = 0.01f;
  // The expected values start from floats widened to double. The float 0.1 is about 1.5e-9 away
  // from the double 0.1, far more than EXPECT_DOUBLE_EQ accepts, so plain double constants would
  // fail here.
  struct Case {
    const char* stored;
    double current, next;
  } cases[] = {
      {"0#.#0", start, start},  // not owned: the value it will have once drawn
      {"1#.#0", start, Common::CalTurretHpValue(start, base, 1, multi)},
      {"2#.#0", Common::CalTurretHpValue(start, base, 1, multi), Common::CalTurretHpValue(start, base, 2, multi)},
      {"3#.#0", Common::CalTurretHpValue(start, base, 2, multi), -1},
  };
  for (const Case& c : cases) {
    Prefs::SetString("CARD_ATK", c.stored);
    const CardItemModel* atk = Load(BaseData()).GetCardItemData("ATK");
    EXPECT_DOUBLE_EQ(atk->currentValue, c.current) << c.stored;
    EXPECT_DOUBLE_EQ(atk->nextValue, c.next) << c.stored;
  }
}

TEST_F(CardsDataTest, MergingSpendsCopiesAndCarriesTheRest) {
  Prefs::SetString("CARD_ATK", "1#.#23");
  CardsData& data = Load(BaseData());
  CardItemModel& atk = *data.GetCardItemData("ATK");

  // A merge costs "quantityForMerge" copies, 10 here, and raises the level by one, so 23 copies
  // leave 13 and then 3. The call also stores the new text and refreshes currentValue and
  // nextValue.
  EXPECT_TRUE(atk.UpgradeCardLevel());
  EXPECT_EQ(Stored("CARD_ATK"), "2#.#13");
  EXPECT_DOUBLE_EQ(atk.currentValue, Common::CalTurretHpValue(0.1f, 0.05f, 1, 0.01f));
  EXPECT_TRUE(atk.UpgradeCardLevel());
  EXPECT_EQ(Stored("CARD_ATK"), "3#.#3");
  EXPECT_EQ(atk.nextValue, -1);

  // At the highest level copies keep accumulating but never merge.
  for (int i = 0; i < 12; ++i) atk.AddCard();
  // The 3 copies left over and the 12 added make 15, enough for a merge, so it is the level cap
  // that refuses.
  EXPECT_FALSE(atk.UpgradeCardLevel());
  EXPECT_EQ(Stored("CARD_ATK"), "3#.#15");

  // Short of copies, or not owned (even with copies from a damaged save): nothing happens.
  CardItemModel& hp = *data.GetCardItemData("HP");
  hp.UnlockCard();
  for (int i = 0; i < 9; ++i) hp.AddCard();
  // UnlockCard puts the card at level 1 with no copies, and the nine added afterwards are one
  // short of a merge.
  EXPECT_FALSE(hp.UpgradeCardLevel());
  EXPECT_EQ(Stored("CARD_HP"), "1#.#9");
  Prefs::SetString("CARD_SLOW", "0#.#40");
  // Forty copies would pay for a merge, so level 0 is what refuses. The odd record is also left in
  // the store as it was.
  EXPECT_FALSE(Load(BaseData()).GetCardItemData("SLOW")->UpgradeCardLevel());
  EXPECT_EQ(Stored("CARD_SLOW"), "0#.#40");
}

TEST_F(CardsDataTest, EachMergeCountsForTheDailyQuest) {
  // The temporary stream closes at the end of this statement, so the quest file is complete before
  // the scene begins and the controller reads it.
  std::ofstream(root / "JSON" / "dailyQuestsData.json")
      << R"({"dailyQuestsList": {"UPGRADE_CARD": {"target": 5, "reward": {"STARS": 5}}}})";
  Write(BaseData());
  Prefs::SetString("CARD_ATK", "1#.#25");
  // Load builds a scene with CardsData alone, so this test assembles its own with the quest
  // controller beside it. It still uses the fixture's scene and cards members, which lets TearDown
  // destroy it as usual.
  scene = std::make_unique<engine::Scene>();
  auto* quests = scene->CreateObject("DailyQuestsController")->AddComponent<DailyQuestsController>();
  cards = scene->CreateObject("CardsData")->AddComponent<CardsData>();
  scene->Begin();
  ASSERT_EQ(quests->dailyQuestsItemsList.size(), 1u);
  CardItemModel& atk = *cards->GetCardItemData("ATK");
  EXPECT_TRUE(atk.UpgradeCardLevel());
  EXPECT_TRUE(atk.UpgradeCardLevel());
  EXPECT_FALSE(atk.UpgradeCardLevel());  // at the highest level: no merge, no progress
  // The 25 copies pay for two merges and leave 5. The quest target is 5, so a progress of 2 is a
  // true count and not one cut off at the target.
  EXPECT_EQ(quests->dailyQuestsItemsList[0].dailyQuestProgress, 2);
}

TEST_F(CardsDataTest, AMergeSizeOfZeroAllowsNoMerges) {
  nlohmann::ordered_json data = BaseData();
  data["quantityForMerge"] = 0;
  Prefs::SetString("CARD_ATK", "1#.#0");
  CardItemModel& atk = *Load(data).GetCardItemData("ATK");
  // With a merge size of 0, a card with 0 copies would pass a plain "enough copies" comparison and
  // climb for free, so the size itself has to block the merge.
  EXPECT_FALSE(atk.UpgradeCardLevel());
  EXPECT_EQ(atk.cardCurrentLevel, 1);
}

TEST_F(CardsDataTest, SetsHoldOwnedCardsUpToTheSlotsOwned) {
  Prefs::SetString("CARD_ATK", "1#.#0");
  Prefs::SetString("CARD_HP", "2#.#1");
  Prefs::SetString("CARD_SLOW", "1#.#0");
  CardsData& data = Load(BaseData());  // 2 slots

  data.AddCardToSet("ATK");
  // Comparing the raw text pins the storage format. A format change that StoredValues could still
  // write and read back would pass the later checks but fail here.
  EXPECT_EQ(Stored("cardsInSet_1"), "AwM=|ATK");  // 03 03 | ATK
  data.AddCardToSet("ATK");                       // already equipped: nothing
  data.AddCardToSet("HP");
  EXPECT_EQ(Stored("cardsInSet_1"), "AwMC|ATKHP");
  EXPECT_TRUE(data.IsCardInSet("ATK"));
  EXPECT_TRUE(data.IsCardInSet("HP"));
  // SetUp clears the toast, so an empty text shows that neither adding ATK twice nor filling the
  // last free slot raised the banner.
  EXPECT_EQ(Toast::Last(), "");

  // The third card with two slots: the banner, and nothing changes.
  data.AddCardToSet("SLOW");
  EXPECT_EQ(Toast::Last(), engine::Localization::Get("ALERT_LACK_CARD_SLOTS"));
  EXPECT_FALSE(data.IsCardInSet("SLOW"));
  EXPECT_EQ(Stored("cardsInSet_1"), "AwMC|ATKHP");

  // After a slot purchase it fits.
  data.SetCardsSlots(data.currentCardsSlots + 1);
  data.AddCardToSet("SLOW");
  EXPECT_TRUE(data.IsCardInSet("SLOW"));
  // Cards keep the order in which they were equipped, with a new one at the end.
  EXPECT_EQ(StoredValues::GetStringArray("cardsInSet_1"), (std::vector<std::string>{"ATK", "HP", "SLOW"}));

  data.RemoveCardFromSet("HP");
  data.RemoveCardFromSet("HP");  // not listed: nothing
  EXPECT_EQ(StoredValues::GetStringArray("cardsInSet_1"), (std::vector<std::string>{"ATK", "SLOW"}));
  EXPECT_FALSE(data.IsCardInSet("HP"));

  // Unknown and not-owned cards are never equipped.
  data.AddCardToSet("NO_SUCH_CARD");
  // STACK_DAMAGE is defined in the file but has no stored record, so it is not owned. Two of three
  // slots are taken at this point, so a full set cannot be the reason for the refusal.
  data.AddCardToSet("STACK_DAMAGE");
  EXPECT_EQ(StoredValues::GetStringArray("cardsInSet_1"), (std::vector<std::string>{"ATK", "SLOW"}));
  EXPECT_FALSE(data.IsCardInSet("NO_SUCH_CARD"));

  // Everything survives a restart.
  CardsData& again = Load();
  // Load without data reuses the file already written and leaves Prefs alone, so these values can
  // come only from what the earlier calls stored.
  EXPECT_EQ(again.GetCurrentSetCards(), (std::vector<std::string>{"ATK", "SLOW"}));
  EXPECT_EQ(again.currentCardsSlots, 3);
}

// IsCardInSet looks at the selected set alone. ATK stays listed in set 1 while set 2 is selected,
// and counts again after switching back.
TEST_F(CardsDataTest, SwitchingSetsChangesWhichCardsAreInEffect) {
  Prefs::SetString("CARD_ATK", "1#.#0");
  Prefs::SetString("CARD_HP", "1#.#0");
  CardsData& data = Load(BaseData());
  data.AddCardToSet("ATK");
  data.ChangeCardSet(2);
  EXPECT_EQ(Prefs::GetInt("currentSetChoosed"), 2);
  EXPECT_FALSE(data.IsCardInSet("ATK"));
  data.AddCardToSet("HP");
  data.AddCardToSet("ATK");  // the same card may sit in several sets
  EXPECT_TRUE(data.IsCardInSet("HP"));
  EXPECT_EQ(StoredValues::GetStringArray("cardsInSet_2"), (std::vector<std::string>{"HP", "ATK"}));

  data.ChangeCardSet(1);
  EXPECT_TRUE(data.IsCardInSet("ATK"));
  EXPECT_FALSE(data.IsCardInSet("HP"));

  // A set that does not exist is refused; the selection stays.
  for (int bad : {0, 3, -1}) {
    // Sets are numbered from 1 to the number unlocked, 2 here, so 0 and 3 are the nearest invalid
    // values on either side. The stored selection is checked too, because a bad number saved there
    // would come back on the next load.
    data.ChangeCardSet(bad);
    EXPECT_EQ(data.currentSetChoosed, 1) << bad;
    EXPECT_EQ(Prefs::GetInt("currentSetChoosed"), 1) << bad;
  }

  data.ChangeCardSet(2);
  CardsData& again = Load();
  EXPECT_EQ(again.currentSetChoosed, 2);
  EXPECT_TRUE(again.IsCardInSet("HP"));
}

// Each damaged value falls back by itself: -3 sets becomes the file's "setCount" of 2, selection 7
// lies outside those sets and becomes 1, and -1 slots becomes "startSlot" 2. The unreadable list
// for set 1 turns into an empty one and leaves set 2 untouched.
TEST_F(CardsDataTest, DamagedSetStateReadsAsDefaults) {
  Prefs::SetString("CARD_ATK", "1#.#0");
  Prefs::SetString("cardsInSet_1", "not an array");
  StoredValues::SetStringArray("cardsInSet_2", {"ATK", "ATK", "GONE"});
  Prefs::SetInt("currentSetChoosed", 7);
  Prefs::SetInt("currentSetsUnlocked", -3);
  Prefs::SetInt("cardsSlotsUnlocked", -1);
  CardsData& data = Load(BaseData());
  EXPECT_EQ(data.currentSetsUnlocked, 2);
  EXPECT_EQ(data.currentSetChoosed, 1);
  EXPECT_EQ(data.currentCardsSlots, 2);
  EXPECT_TRUE(data.cardsInSetsDict.at("Set_1").empty());
  // A name listed twice keeps its first place; a card the file no longer defines is never in effect.
  EXPECT_EQ(data.cardsInSetsDict.at("Set_2"), (std::vector<std::string>{"ATK", "GONE"}));
  data.ChangeCardSet(2);
  EXPECT_TRUE(data.IsCardInSet("ATK"));
  // GONE is still in the set's list, so IsCardInSet must also require that the card is defined.
  EXPECT_FALSE(data.IsCardInSet("GONE"));
  // One removal is enough because the second ATK was dropped on loading. Had it stayed in the
  // list, the card would still be in effect.
  data.RemoveCardFromSet("ATK");
  EXPECT_FALSE(data.IsCardInSet("ATK"));
}

TEST_F(CardsDataTest, SlotsGrowUpToTheMaximumAndArePriced) {
  CardsData& data = Load(BaseData());  // 2 of 4 slots, prices 0, 10, 20, 30
  EXPECT_EQ(data.GetCardsSlots(), 2);
  // The price list is indexed by the slots already owned: with 2 slots the third costs entry 2,
  // which is 20, and with 3 slots the fourth costs 30. At the maximum of 4 the cost is -1, meaning
  // nothing is left to buy.
  EXPECT_EQ(data.GetCardSlotUnlockCost(), 20);
  data.SetCardsSlots(data.currentCardsSlots + 1);
  EXPECT_EQ(Prefs::GetInt("cardsSlotsUnlocked"), 3);
  EXPECT_EQ(data.GetCardSlotUnlockCost(), 30);
  data.SetCardsSlots(99);
  EXPECT_EQ(data.currentCardsSlots, 4);
  EXPECT_EQ(data.GetCardsSlots(), 4);
  EXPECT_EQ(data.GetCardSlotUnlockCost(), -1);
  data.SetCardsSlots(1);  // slots never shrink
  EXPECT_EQ(data.currentCardsSlots, 4);
  EXPECT_EQ(Load().currentCardsSlots, 4);

  // A file that prices fewer slots than it allows sells no further slot.
  nlohmann::ordered_json shortPrices = BaseData();
  // Two slots are owned, so the next price would be entry 2, which this shortened list does not
  // have.
  shortPrices["unlockSlotPrice"] = {0, 10};
  // The earlier part stored 4 slots. Without clearing them the cost would be -1 because the
  // maximum is reached, and the short list would not be tested.
  Prefs::DeleteAll();
  EXPECT_EQ(Load(shortPrices).GetCardSlotUnlockCost(), -1);
}

TEST_F(CardsDataTest, ValueTexts) {
  CardsData& data = Load(BaseData());
  struct Case {
    double value;
    const char* name;
    const char* text;
  } cases[] = {
      {0.25, "SLOW", "25%"},       {3, "STACK_DAMAGE", "3"},      {0.125, "ATK", "12.50%"},
      {0.1f, "DISCOUNT", "10%"},   {2.5, "SAT_BOSS", "250%"},     {7, "COIN_BONUS", "7"},
      {1.5, "GOLD_BONUS", "1.50"}, {0.05, "SPAWN_SLOW", "5%"},    {0.333, "NO_SUCH_CARD", "0.33"},
  };
  for (const Case& c : cases) EXPECT_EQ(data.GetCardValueAsText(c.value, c.name), c.text) << c.name << ' ' << c.value;
}

TEST_F(CardsDataTest, AMissingOrBrokenFileIsLoggedAndLeavesNoCards) {
  struct Case {
    const char* what;
    const char* text;  // null: no file at all
    const char* logged;
  } cases[] = {
      {"missing", nullptr, "JSON/cardsJSONData is missing"},
      {"not JSON", "{ \"listCard\": { \"ATK\": ", "JSON/cardsJSONData is not valid JSON"},
      {"not an object", "[1, 2, 3]", "JSON/cardsJSONData is not a JSON object"},
  };
  for (const Case& c : cases) {
    // The recent log builds up across loads, so it is cleared to make sure the message comes from
    // this case.
    engine::Log::ClearRecent();
    std::filesystem::remove(root / "JSON" / "cardsJSONData.json");
    if (c.text) WriteText(c.text);
    CardsData& data = Load();
    EXPECT_NE(engine::Log::Recent().find(c.logged), std::string::npos) << c.what << ": " << engine::Log::Recent();
    EXPECT_TRUE(data.cardItemsList.empty()) << c.what;
    // Every lookup and operation stays safe on empty data.
    EXPECT_EQ(data.GetCardItemData("ATK"), nullptr);
    EXPECT_FALSE(data.IsCardInSet("ATK"));
    data.AddCardToSet("ATK");
    data.RemoveCardFromSet("ATK");
    EXPECT_TRUE(data.OpenChestWithCards(5).empty());
    // The tutorial chest returns five entries even without card data, while OpenChestWithCards
    // gives an empty list.
    EXPECT_EQ(data.OpenChestWithCards_Tutorial().size(), 5u);
    EXPECT_FALSE(data.UnlockCardsLevel());
    EXPECT_EQ(data.GetCardSlotUnlockCost(), -1);
    EXPECT_FALSE(Prefs::HasKey("CARD_ATK"));
  }
}

TEST_F(CardsDataTest, MembersOfTheWrongKindReadAsZeroAndAreLogged) {
  nlohmann::ordered_json data = BaseData();
  data["maxLevel"] = "ten";
  data["quantityForMerge"] = 2.6;  // rounds to 3
  data["listCard"]["ATK"]["startValue"] = "abc";
  data["listCard"]["HP"]["type"] = "common";  // rarities are exact case
  data["listCard"]["SLOW"].erase("levelUpBase");
  // The number 5 is no card name and is dropped from the list. GHOST is a valid text without a
  // card behind it, so it is logged but stays listed.
  data["cardLockConfig"][0]["attSet"] = {"ATK", 5, "GHOST"};
  CardsData& cardsData = Load(data);
  const std::string& log = engine::Log::Recent();
  EXPECT_EQ(cardsData.GetMaxLevel(), 0);
  EXPECT_EQ(cardsData.GetQuantityForMerge(), 3);
  EXPECT_EQ(cardsData.GetCardItemData("ATK")->startValue, 0);
  // COMMON is also the fallback for an unknown rarity, so this line alone cannot show that
  // "common" was refused. The log check below does.
  EXPECT_EQ(cardsData.GetCardItemData("HP")->cardType, CardItemModel::TYPE::COMMON);
  EXPECT_EQ(cardsData.GetCardItemData("SLOW")->levelUpBase, 0);
  EXPECT_EQ(cardsData.GetCardDropLevels()[0].attSet, (std::vector<std::string>{"ATK", "GHOST"}));
  for (const char* expected : {"\"maxLevel\" is \"ten\"", "card \"ATK\" \"startValue\" is \"abc\"", "rarity \"common\"",
                               "card \"SLOW\" has no \"levelUpBase\"", "\"attSet\" holds 5", "the card \"GHOST\""})
    EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
}

TEST_F(CardsDataTest, ASecondInstanceDestroysItsOwnObject) {
  CardsData& first = Load(BaseData());
  engine::GameObject* second = scene->CreateObject("CardsData 2");
  second->AddComponent<CardsData>();
  // The second object is checked after a step, which gives the scene the chance to carry out its
  // destruction.
  scene->Step(1.0f / 60);
  EXPECT_EQ(CardsData::instance, &first);
  EXPECT_FALSE(scene->IsAlive(second));
  // Destroying the scene must clear the static pointer. Otherwise it would dangle, and the next
  // load would take its own CardsData for a second one.
  scene.reset();
  EXPECT_EQ(CardsData::instance, nullptr);
}

}  // namespace
