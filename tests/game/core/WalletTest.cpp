/*
 * Checks the amounts of four currencies and their copies in the store. Add and Spend change the
 * amount in memory, write it under the currency's key at once and announce it through changed;
 * Load goes the other way and announces nothing. The fixture collects the announcements in a list,
 * so a test can also show that a refused amount caused none. Coins and gold are floats and gems
 * and crystals ints, which decides where each of them saturates.
 */
#include "game/core/Wallet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

using engine::Prefs;

class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(false);
    link = wallet.changed.Connect([this](Currency c, double v) { changes.emplace_back(c, v); });
  }
  void TearDown() override {
    Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(true);
  }

  Wallet wallet;
  std::vector<std::pair<Currency, double>> changes;
  engine::Connection link;
};

TEST_F(WalletTest, EachCurrencyKeepsTheKeyAndTypeSavesAlreadyHold) {
  struct Case {
    Currency currency;
    const char* key;
    Prefs::Type type;
  } cases[] = {{Currency::COIN, "Coin", Prefs::Type::Float},
               {Currency::GOLD, "Gold", Prefs::Type::Float},
               {Currency::GEM, "Gem", Prefs::Type::Int},
               {Currency::CRYSTAL, "Crystals", Prefs::Type::Int}};
  for (const Case& c : cases) {
    wallet.Add(c.currency, 25);
    // Find returns the entry with its type; reading it through GetInt or GetFloat would not show
    // which type was written.
    std::optional<Prefs::Entry> stored = Prefs::Find(c.key);
    ASSERT_TRUE(stored.has_value()) << c.key << " is stored at once";
    EXPECT_EQ(stored->type, c.type) << c.key;
    EXPECT_EQ(wallet.Get(c.currency), 25) << c.key;
    EXPECT_EQ(Wallet::Of(c.currency).key, std::string(c.key));
  }
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[2], std::make_pair(Currency::GEM, 25.0)) << "the currency and the amount now held";
}

TEST_F(WalletTest, SpendTakesOnlyWhatIsHeld) {
  wallet.Add(Currency::GEM, 30);
  // Drops the announcement made by the Add above, so the list shows only what the refused Spend
  // did.
  changes.clear();
  EXPECT_FALSE(wallet.Spend(Currency::GEM, 31));
  EXPECT_EQ(wallet.gems, 30);
  EXPECT_TRUE(changes.empty()) << "a refused price changes nothing";
  EXPECT_TRUE(wallet.Spend(Currency::GEM, 30));
  EXPECT_EQ(wallet.gems, 0);
  EXPECT_EQ(Prefs::GetInt("Gem", -1), 0);
  EXPECT_FALSE(wallet.Spend(Currency::GEM, -5)) << "a negative price is no refund";
  // Every comparison with NaN is false, so a mere test for a price above the amount held would let
  // it through.
  EXPECT_FALSE(wallet.Spend(Currency::GOLD, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(wallet.gems, 0);
  EXPECT_EQ(wallet.gold, 0);

  // Fractional prices of the float currencies (the board's discounted prices).
  wallet.Add(Currency::COIN, 10);
  EXPECT_TRUE(wallet.Spend(Currency::COIN, 2.5));
  EXPECT_FLOAT_EQ(wallet.coins, 7.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Coin", -1), 7.5f);
}

TEST_F(WalletTest, AddSaturatesAndIgnoresWhatIsNoAmount) {
  wallet.Add(Currency::CRYSTAL, std::numeric_limits<int>::max() - 5);
  // A plain int sum would overflow here, as only 5 are left below the maximum.
  wallet.Add(Currency::CRYSTAL, 100);
  EXPECT_EQ(wallet.crystals, std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs::GetInt("Crystals", 0), std::numeric_limits<int>::max());
  wallet.Add(Currency::GOLD, 3e38);
  // The sum of 6e38 is beyond the largest float, about 3.4e38, and would become infinity if it
  // were not held back.
  wallet.Add(Currency::GOLD, 3e38);
  EXPECT_TRUE(std::isfinite(wallet.gold));
  EXPECT_EQ(wallet.gold, std::numeric_limits<float>::max());

  changes.clear();
  wallet.Add(Currency::GEM, -10);
  wallet.Add(Currency::GEM, std::numeric_limits<double>::infinity());
  wallet.Add(Currency::GEM, 0);
  EXPECT_EQ(wallet.gems, 0);
  EXPECT_TRUE(changes.empty());
  // An ignored amount does not even write a zero, so the key still does not exist.
  EXPECT_FALSE(Prefs::HasKey("Gem"));
}

TEST_F(WalletTest, LoadReadsAStoreWrittenWithTheKeysAndTypesOfEarlierVersions) {
  Prefs::SetFloat("Gold", 1234.5f);
  Prefs::SetInt("Gem", 70);
  Prefs::SetInt("Crystals", 9);
  Prefs::SetFloat("Coin", 50);
  wallet.Load();
  EXPECT_FLOAT_EQ(wallet.gold, 1234.5f);
  EXPECT_EQ(wallet.gems, 70);
  EXPECT_EQ(wallet.crystals, 9);
  // The 50 stored under Coin are passed over by Load.
  EXPECT_EQ(wallet.coins, 0) << "coins start from nothing in every battle";
  EXPECT_TRUE(changes.empty()) << "loading is no change";

  // Values the game could not have written read as nothing.
  Prefs::SetFloat("Gold", std::numeric_limits<float>::quiet_NaN());
  Prefs::SetInt("Gem", -3);
  Prefs::SetString("Crystals", "many");
  // The second Load must replace the amounts of the first with 0. Keeping 1234.5 gold because the
  // new value is NaN would be wrong, and so would taking over the negative gems or failing on text
  // where an int belongs.
  wallet.Load();
  EXPECT_EQ(wallet.gold, 0);
  EXPECT_EQ(wallet.gems, 0);
  EXPECT_EQ(wallet.crystals, 0);
}

}  // namespace
