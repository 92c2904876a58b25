/*
 * Checks what opening a card chest does: which cards can be drawn, how often, and what is saved.
 * OpenChestWithCards draws from the drop levels unlocked so far, credits the cards and adds points
 * towards the next level, which UnlockCardsLevel then spends. The results go to Prefs, which a
 * later Load reads back, so a test must put starting values there before loading. A card is stored
 * as its level, a separator and the copies collected beyond the unlocking one.
 */
#include "game/cards/CardsData.h"

#include <gtest/gtest.h>

#include <map>

#include "CardsFixture.h"

namespace {

using engine::Prefs;

class CardsChestTest : public CardsFixture {
 protected:
  // The base file with drop level 0 holding exactly these cards.
  static nlohmann::ordered_json WithPool(std::vector<std::string> attSet) {
    nlohmann::ordered_json data = BaseData();
    // Replaces just the list of level 0; later levels stay but are locked at the start. Names may
    // repeat, and may be unknown to the card data, as GHOST is.
    data["cardLockConfig"][0]["attSet"] = attSet;
    return data;
  }
};

TEST_F(CardsChestTest, DropPointsStopAtTheNextThresholdUntilUnlocked) {
  Prefs::SetInt("cardsToDropUnlockPoints", 2);
  CardsData& data = Load(BaseData());  // next level needs 5, the one after 8
  EXPECT_FALSE(data.CanUnlockCardsLevel());
  EXPECT_FALSE(data.UnlockCardsLevel());
  EXPECT_EQ(data.OpenChestWithCards(5).size(), 5u);
  // Five cards bring five points, but 2 + 5 is cut at the threshold of 5. The surplus is dropped
  // and not carried into the next level.
  EXPECT_EQ(data.cardsToDropUnlockPoints, 5);  // not 7
  EXPECT_EQ(Prefs::GetInt("cardsToDropUnlockPoints"), 5);
  data.OpenChestWithCards(1);
  EXPECT_EQ(data.cardsToDropUnlockPoints, 5);
  EXPECT_TRUE(data.CanUnlockCardsLevel());

  EXPECT_TRUE(data.UnlockCardsLevel());
  EXPECT_EQ(data.cardsToDropUnlockLevel, 1);
  EXPECT_EQ(data.cardsToDropUnlockPoints, 0);
  // The default of -1 tells a missing key from a stored value, which matters for the 0 points on
  // the next line.
  EXPECT_EQ(Prefs::GetInt("cardsToDropUnlockLevel", -1), 1);
  EXPECT_EQ(Prefs::GetInt("cardsToDropUnlockPoints", -1), 0);
  EXPECT_EQ(data.GetNextDropLevelUnlockPoint(), 8);
  EXPECT_EQ(data.GetNextDropLevelUnlockGems(), 90);
  EXPECT_FALSE(data.UnlockCardsLevel());  // 0 of 8 points

  // Two chests bring 10 points, cut at the second threshold of 8.
  data.OpenChestWithCards(5);
  data.OpenChestWithCards(5);
  EXPECT_EQ(data.cardsToDropUnlockPoints, 8);
  EXPECT_TRUE(data.UnlockCardsLevel());

  // At the last level the points keep growing and nothing more unlocks.
  EXPECT_FALSE(data.HasNextDropLevel());
  for (int i = 0; i < 3; ++i) data.OpenChestWithCards(5);
  // With no further threshold there is no cap: three chests of five make 15, and loading again
  // shows that the sum was saved.
  EXPECT_EQ(data.cardsToDropUnlockPoints, 15);
  EXPECT_FALSE(data.UnlockCardsLevel());
  EXPECT_EQ(data.cardsToDropUnlockLevel, 2);
  EXPECT_EQ(Load().cardsToDropUnlockPoints, 15);
}

TEST_F(CardsChestTest, OnlyUnlockedDropLevelsFeedThePool) {
  CardsData& data = Load(BaseData());
  for (const std::string& name : data.OpenChestWithCards(200)) EXPECT_TRUE(name == "ATK" || name == "HP") << name;
  EXPECT_EQ(data.GetCardItemData("SLOW")->cardCurrentLevel, 0);
  // Points are set directly to reach the threshold. SLOW belongs to the second drop level, so it
  // must turn up after the unlock and not before.
  data.cardsToDropUnlockPoints = 5;
  ASSERT_TRUE(data.UnlockCardsLevel());
  bool slowSeen = false;
  for (const std::string& name : data.OpenChestWithCards(200)) slowSeen |= name == "SLOW";
  EXPECT_TRUE(slowSeen);
}

TEST_F(CardsChestTest, AWeightOfZeroNeverDrawsAndFractionsRoundUp) {
  // STACK_DAMAGE weighs 0 x 1, SLOW 1.2 x 1: two copies of SLOW make up the whole list.
  CardsData& data = Load(WithPool({"STACK_DAMAGE", "SLOW"}));
  const std::vector<std::string> drawn = data.OpenChestWithCards(20);
  EXPECT_EQ(drawn, std::vector<std::string>(20, "SLOW"));
  EXPECT_EQ(data.GetCardItemData("STACK_DAMAGE")->cardCurrentLevel, 0);
  // The first copy lifts the card to level 1 and the other 19 of the 20 are counted.
  EXPECT_EQ(Stored("CARD_SLOW"), "1#.#19");
  EXPECT_FALSE(Prefs::HasKey("CARD_STACK_DAMAGE"));
}

TEST_F(CardsChestTest, DrawsAreWeightedByRarityRatioAndRepeats) {
  // ATK listed twice (3 + 3 copies), HP once (3), SLOW once (ceil 1.2 = 2): 6 : 3 : 2 of 11.
  CardsData& data = Load(WithPool({"ATK", "HP", "ATK", "SLOW", "GHOST"}));
  // 11000 draws over 11 entries make 1000 per entry, so the expected counts are 6000, 3000 and
  // 2000. The tolerances are more than four standard deviations wide.
  constexpr int kDraws = 11000;
  std::map<std::string, int> counts;
  for (const std::string& name : data.OpenChestWithCards(kDraws)) ++counts[name];
  // Must come before the lookups below, since indexing a map adds missing names. Three names also
  // show that GHOST was not drawn.
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_NEAR(counts["ATK"], 6000, 250);
  EXPECT_NEAR(counts["HP"], 3000, 200);
  EXPECT_NEAR(counts["SLOW"], 2000, 180);
  // Every draw lands on its card: the first copy unlocks, the rest are counted.
  EXPECT_EQ(Stored("CARD_HP"), "1#.#" + std::to_string(counts["HP"] - 1));
}

TEST_F(CardsChestTest, TheSameSeedDrawsTheSameChest) {
  Write(BaseData());
  engine::Random::InitState(42);
  const std::vector<std::string> first = Load().OpenChestWithCards(30);
  const std::string atk = Stored("CARD_ATK"), hp = Stored("CARD_HP");
  // The saved cards are wiped as well as the seed reset. Otherwise the second chest would add to
  // the first one's copies and the stored strings would differ.
  Prefs::DeleteAll();
  engine::Random::InitState(42);
  EXPECT_EQ(Load().OpenChestWithCards(30), first);
  EXPECT_EQ(Stored("CARD_ATK"), atk);
  EXPECT_EQ(Stored("CARD_HP"), hp);
}

TEST_F(CardsChestTest, ANewCardDrawnTwiceIsUnlockedThenCounted) {
  CardsData& data = Load(WithPool({"HP"}));
  EXPECT_EQ(data.OpenChestWithCards(1), std::vector<std::string>{"HP"});
  EXPECT_EQ(Stored("CARD_HP"), "1#.#0");
  Prefs::DeleteAll();
  CardsData& fresh = Load();
  EXPECT_EQ(fresh.OpenChestWithCards(2), (std::vector<std::string>{"HP", "HP"}));
  EXPECT_EQ(fresh.GetCardItemData("HP")->cardCurrentLevel, 1);
  EXPECT_EQ(fresh.GetCardItemData("HP")->cardsCollectedCurrentNum, 1);
  EXPECT_EQ(Stored("CARD_HP"), "1#.#1");
}

TEST_F(CardsChestTest, AChestWithNothingToDrawChangesNothing) {
  nlohmann::ordered_json noRates = BaseData();
  noRates["cardSpinRate"] = nlohmann::ordered_json::object();
  struct Case {
    const char* what;
    nlohmann::ordered_json data;
    int numOfCards;
  } cases[] = {
      {"only weightless cards", WithPool({"STACK_DAMAGE", "GHOST"}), 5},
      {"no drop weights", noRates, 5},
      {"no cards asked for", BaseData(), 0},
      {"a negative count", BaseData(), -3},
  };
  for (const Case& c : cases) {
    // Starts from empty Prefs, so the last check in the loop proves that this case wrote nothing,
    // not even a points key.
    Prefs::DeleteAll();
    CardsData& data = Load(c.data);
    EXPECT_TRUE(data.OpenChestWithCards(c.numOfCards).empty()) << c.what;
    EXPECT_EQ(data.cardsToDropUnlockPoints, 0) << c.what;
    EXPECT_TRUE(Prefs::All().empty()) << c.what;
  }
  EXPECT_FALSE(Load(noRates).HasDrawableCards());
  EXPECT_TRUE(Load(BaseData()).HasDrawableCards());
}

TEST_F(CardsChestTest, TheTutorialChestIsFixed) {
  Prefs::SetInt("cardsToDropUnlockPoints", 2);
  CardsData& data = Load(BaseData());
  // Two ATK and three HP: the first of each unlocks its card, so 1 and 2 copies are left to count.
  EXPECT_EQ(data.OpenChestWithCards_Tutorial(), (std::vector<std::string>{"ATK", "HP", "ATK", "HP", "HP"}));
  EXPECT_EQ(Stored("CARD_ATK"), "1#.#1");
  EXPECT_EQ(Stored("CARD_HP"), "1#.#2");
  EXPECT_EQ(data.cardsToDropUnlockPoints, 5);  // +5, capped at the next threshold
  EXPECT_EQ(Prefs::GetInt("cardsToDropUnlockPoints"), 5);
  // It draws nothing at random.
  const uint32_t next = engine::Random::NextUInt();
  // The two numbers match only if the generator still stood at the start of the sequence for seed
  // 1234, so a single random draw by the tutorial chest would break the check.
  engine::Random::InitState(1234);
  EXPECT_EQ(engine::Random::NextUInt(), next);
}

}  // namespace
