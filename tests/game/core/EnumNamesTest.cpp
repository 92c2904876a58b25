// The name table every enumeration's text form goes through: names both ways, exact matches only,
// and what a value outside the enumeration gives.

#include "game/core/EnumNames.h"

#include <gtest/gtest.h>

#include "game/core/GameState.h"
#include "game/core/GlobalVars.h"

namespace {

// The table is given only the texts, so a member is matched by its position: Deep = 2 takes the
// third text. A member added or reordered here needs the same change in the list.
enum class Shade { Light = 0, Dark = 1, Deep = 2 };
constexpr auto kShades = MakeEnumNames<Shade>({"Light", "Dark", "Deep"});
static_assert(kShades.size() == 3);

TEST(EnumNames, NamesAndParsesEveryMemberBothWays) {
  for (Shade s : {Shade::Light, Shade::Dark, Shade::Deep}) {
    const char* name = kShades.Name(s, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(kShades.Parse(name), s);
    EXPECT_EQ(kShades.NameOrNumber(s), name);
  }
  static_assert(kShades.Parse("Deep") == Shade::Deep, "usable in constant expressions");
}

TEST(EnumNames, OnlyAnExactNameParses) {
  // Each text misses by one thing: letter case, a space at either end, nothing at all, a longer
  // word that begins with a name, or the member's number in place of its name.
  for (const char* text : {"dark", "DARK", " Dark", "Dark ", "", "Darker", "1"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(kShades.Parse(text), std::nullopt);
  }
}

TEST(EnumNames, AValueOutsideTheEnumerationGivesTheFallbackOrItsNumber) {
  // 3 is the first value past the last member and -1 the first below zero, so both edges of the
  // table are tried.
  EXPECT_STREQ(kShades.Name(static_cast<Shade>(3), "none"), "none");
  EXPECT_STREQ(kShades.Name(static_cast<Shade>(-1), "none"), "none");
  EXPECT_EQ(kShades.NameOrNumber(static_cast<Shade>(7)), "7");
  EXPECT_EQ(kShades.NameOrNumber(static_cast<Shade>(-2)), "-2");
}

TEST(EnumNames, TheGameTablesKeepTheirTexts) {
  EXPECT_STREQ(GameStateName(GAME_STATE::GAME_OVER), "GAME_OVER");
  // The two kinds of table treat an unknown value differently: GameStateName falls back to a fixed
  // state's name, while ToName gives the number.
  EXPECT_STREQ(GameStateName(static_cast<GAME_STATE>(9)), "HOME_MENU");
  EXPECT_EQ(Quorvik::ToName(Quorvik::LanguagesAvailable::ChineseTraditional), "ChineseTraditional");
  EXPECT_EQ(Quorvik::ParseLanguagesAvailable("German"), Quorvik::LanguagesAvailable::German);
  EXPECT_EQ(Quorvik::ToName(static_cast<Quorvik::QualitySettingsModes>(4)), "4");
}

}  // namespace
