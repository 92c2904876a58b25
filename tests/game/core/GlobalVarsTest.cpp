/*
 * Checks the global settings, their loading and saving through Prefs, and the text helpers beside
 * them. The settings are static, so a value or flag left by one test would reach the next, and the
 * fixture resets them on both sides. A load reads the store only while it is marked as needed:
 * loading clears that mark, and saving or resetting sets it again. Many tests are tables of input
 * and expected text, and those that expect a warning look for it in the recent log.
 */
#include "game/core/GlobalVars.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/MathUtilities.h"

namespace {

using engine::Prefs;
using Quorvik::GlobalVars;

// Empties the store and resets the static settings before each test, so both start from known
// defaults. The log's echo is switched off because several tests provoke warnings on purpose, and
// is switched on again afterwards so that other tests keep their output. The recent log is cleared
// so that a search finds only the running test's lines.
class GlobalVarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    GlobalVars::ResetToDefaults();
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
  }
  void TearDown() override {
    GlobalVars::ResetToDefaults();
    engine::Log::SetEchoToStderr(true);
  }
};

TEST_F(GlobalVarsTest, EnumNamesRoundTrip) {
  // The loops rely on the members being numbered without gaps. For a number with no member ToName
  // gives digits, which do not parse back, so a gap would fail here.
  for (int i = 0; i <= 3; ++i) {
    auto quality = static_cast<Quorvik::QualitySettingsModes>(i);
    EXPECT_EQ(Quorvik::ParseQualitySettingsModes(Quorvik::ToName(quality)), quality);
    auto antialiasing = static_cast<Quorvik::AntialiasingSettingsModes>(i);
    EXPECT_EQ(Quorvik::ParseAntialiasingSettingsModes(Quorvik::ToName(antialiasing)), antialiasing);
  }
  for (int i = 0; i <= 18; ++i) {
    auto language = static_cast<Quorvik::LanguagesAvailable>(i);
    EXPECT_EQ(Quorvik::ParseLanguagesAvailable(Quorvik::ToName(language)), language) << i;
  }
  EXPECT_EQ(Quorvik::ToName(Quorvik::QualitySettingsModes::Ultra), "Ultra");
  EXPECT_EQ(Quorvik::ToName(Quorvik::AntialiasingSettingsModes::X2), "X2");
  EXPECT_EQ(Quorvik::ToName(Quorvik::LanguagesAvailable::ChineseTraditional), "ChineseTraditional");
  EXPECT_EQ(Quorvik::ParseLanguagesAvailable("France"), Quorvik::LanguagesAvailable::France);
  EXPECT_EQ(Quorvik::ParseLanguagesAvailable("german"), std::nullopt);
  // 7 is a valid language number, yet its digits are not accepted: only names are stored and read.
  EXPECT_EQ(Quorvik::ParseLanguagesAvailable("7"), std::nullopt);
  EXPECT_EQ(Quorvik::ParseQualitySettingsModes(""), std::nullopt);
}

TEST_F(GlobalVarsTest, LoadOfAnEmptyStoreKeepsTheDefaults) {
  // Finding nothing stored still counts as a successful load, so the load mark is cleared and
  // localSaveLoaded is set.
  EXPECT_TRUE(GlobalVars::LoadGameData());
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 1.0f);
  EXPECT_EQ(GlobalVars::qualitySettings, Quorvik::QualitySettingsModes::Ultra);
  EXPECT_EQ(GlobalVars::AntialiasingSettings, Quorvik::AntialiasingSettingsModes::X2);
  EXPECT_EQ(GlobalVars::languageChoosed, Quorvik::LanguagesAvailable::English);
  EXPECT_FALSE(GlobalVars::isLanguageChoosed);
  EXPECT_EQ(GlobalVars::screenScalePercent, 65);
  EXPECT_FALSE(GlobalVars::doWeNeedToMakeALoad);
  EXPECT_TRUE(GlobalVars::localSaveLoaded);
}

TEST_F(GlobalVarsTest, LoadReadsEveryStoredSetting) {
  Prefs::SetString("languageChoosed", "Japan");
  Prefs::SetString("qualitySettings", "Low");
  Prefs::SetString("antialiasingSettings", "X8");
  Prefs::SetInt("screenScalePercentSaved", 80);
  Prefs::SetFloat("gameSpeedTimeScale", 2.5f);
  EXPECT_TRUE(GlobalVars::LoadGameData());
  // The flag follows from the key being in the store, not from a stored flag of its own.
  EXPECT_TRUE(GlobalVars::isLanguageChoosed);
  EXPECT_EQ(GlobalVars::languageChoosed, Quorvik::LanguagesAvailable::Japan);
  EXPECT_EQ(GlobalVars::qualitySettings, Quorvik::QualitySettingsModes::Low);
  EXPECT_EQ(GlobalVars::AntialiasingSettings, Quorvik::AntialiasingSettingsModes::X8);
  EXPECT_EQ(GlobalVars::screenScalePercent, 80);
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 2.5f);
}

TEST_F(GlobalVarsTest, LoadRunsOnceUntilTheNextSave) {
  Prefs::SetFloat("gameSpeedTimeScale", 2);
  GlobalVars::LoadGameData();
  // Written straight to the store after the load has cleared its mark, so the next load returns
  // true but leaves the speed at 2.
  Prefs::SetFloat("gameSpeedTimeScale", 3);
  EXPECT_TRUE(GlobalVars::LoadGameData());
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 2.0f) << "a second load must not read again";

  GlobalVars::SaveGameData();
  EXPECT_TRUE(GlobalVars::doWeNeedToMakeALoad);
  // The save has just written the speed 2 over the earlier 3, so 3 must be stored again for the
  // new load to have something different to find.
  Prefs::SetFloat("gameSpeedTimeScale", 3);
  GlobalVars::LoadGameData();
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 3.0f);
}

TEST_F(GlobalVarsTest, UnknownStoredNamesKeepTheCurrentSetting) {
  Prefs::SetString("languageChoosed", "Klingon");
  Prefs::SetString("qualitySettings", "ultra");
  Prefs::SetInt("antialiasingSettings", 2);  // not even a text
  GlobalVars::LoadGameData();
  EXPECT_TRUE(GlobalVars::isLanguageChoosed) << "the key exists";
  EXPECT_EQ(GlobalVars::languageChoosed, Quorvik::LanguagesAvailable::English);
  EXPECT_EQ(GlobalVars::qualitySettings, Quorvik::QualitySettingsModes::Ultra);
  EXPECT_EQ(GlobalVars::AntialiasingSettings, Quorvik::AntialiasingSettingsModes::X2);
  // The rejected text itself is in the log, so a damaged store can be traced from it.
  EXPECT_NE(engine::Log::Recent().find("Klingon"), std::string::npos);
}

// The stored speed becomes the global time scale: 0 would freeze every battle, -1 run it backwards.
TEST_F(GlobalVarsTest, ADamagedStoredSpeedKeepsTheCurrentOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 0.5 is positive but lies under the lowest step, 1, and is turned down like zero, negative and
  // non-finite values.
  for (float stored : {0.0f, -1.0f, 0.5f, nan, std::numeric_limits<float>::infinity()}) {
    // The reset also marks a load as needed. Without it only the first value of the loop would
    // ever be read.
    GlobalVars::ResetToDefaults();
    Prefs::SetFloat("gameSpeedTimeScale", stored);
    GlobalVars::LoadGameData();
    EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 1.0f) << stored;
  }
  // A huge one (1e8 once crashed the animations) is held below the button's ceiling at once.
  GlobalVars::ResetToDefaults();
  Prefs::SetFloat("gameSpeedTimeScale", 1e8f);
  GlobalVars::LoadGameData();
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 100.0f);
}

// Clamped to the steps the speed button can reach: 1, 1.5, ... up to the first at or past the
// research's maximum.
TEST_F(GlobalVarsTest, ClampGameSpeedKeepsToTheSpeedButtonsSteps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Steps are 0.5 apart, counted from 1. A speed between steps goes down: 2.7 becomes 2.5. The
  // maximum goes up to the next step: 1.7 allows 2, while 1.5 allows exactly 1.5. A speed or
  // maximum that is NaN gives 1, and whatever the maximum, 100 is the limit.
  struct Case {
    float speed, maxSpeed, expected;
  } cases[] = {
      {1, 3, 1},     {1.5f, 3, 1.5f}, {3, 3, 3},       {2.7f, 3, 2.5f}, {0, 3, 1},   {-1, 3, 1},
      {1e6f, 3, 3},  {nan, 3, 1},     {2, 1.5f, 1.5f}, {2, 1.7f, 2},    {2.5f, 1, 1}, {2, nan, 1},
      {1e6f, 1e9f, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlobalVars::ClampGameSpeed(c.speed, c.maxSpeed), c.expected) << c.speed << " under " << c.maxSpeed;
}

TEST_F(GlobalVarsTest, SaveWritesEverySettingAndTheLanguageOnlyOnceChosen) {
  GlobalVars::isPrivacyAccepted = true;
  GlobalVars::languageChoosed = Quorvik::LanguagesAvailable::German;
  GlobalVars::qualitySettings = Quorvik::QualitySettingsModes::High;
  GlobalVars::AntialiasingSettings = Quorvik::AntialiasingSettingsModes::Off;
  GlobalVars::screenScalePercent = 70;
  GlobalVars::gameSpeedTimeScale = 1.5f;
  // Cleared by hand so that the check after the save shows the save setting it.
  GlobalVars::doWeNeedToMakeALoad = false;

  GlobalVars::SaveGameData();
  // The language was changed above but not marked as chosen, so its key stays out of the store.
  // Writing it would make the next load take it for the player's choice.
  EXPECT_FALSE(Prefs::HasKey("languageChoosed"));
  EXPECT_EQ(Prefs::GetInt("isPrivacyAccepted", -1), 1);
  EXPECT_EQ(Prefs::GetString("qualitySettings"), "High");
  EXPECT_EQ(Prefs::GetString("antialiasingSettings"), "Off");
  EXPECT_EQ(Prefs::GetInt("screenScalePercentSaved"), 70);
  EXPECT_EQ(Prefs::GetFloat("gameSpeedTimeScale"), 1.5f);
  EXPECT_TRUE(GlobalVars::doWeNeedToMakeALoad);

  GlobalVars::isLanguageChoosed = true;
  GlobalVars::SaveGameData();
  EXPECT_EQ(Prefs::GetString("languageChoosed"), "German");

  // What was saved is what the next run loads.
  GlobalVars::ResetToDefaults();
  GlobalVars::LoadGameData();
  EXPECT_EQ(GlobalVars::languageChoosed, Quorvik::LanguagesAvailable::German);
  EXPECT_EQ(GlobalVars::qualitySettings, Quorvik::QualitySettingsModes::High);
  EXPECT_EQ(GlobalVars::AntialiasingSettings, Quorvik::AntialiasingSettingsModes::Off);
  EXPECT_EQ(GlobalVars::screenScalePercent, 70);
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 1.5f);
}

TEST_F(GlobalVarsTest, FloatToStringDropsOnlyAllZeroDecimals) {
  struct Case {
    float value;
    const char* format;
    const char* expected;
  };
  // Decimals go only when all are zero: 1234 with n2 gives 1,234, but 1234.5 keeps both digits as
  // 1,234.50. The float 2.675 is really a little below that number, so F2 gives 2.67, while the
  // custom 0.00 first takes it to seven digits and gives 2.68. Exact halves go away from zero, as
  // 0.25 to 0.3 and -3.25 to -3.3. A negative value that rounds to zero loses its sign.
  const Case cases[] = {
      {1234.0f, "n0", "1,234"},     {1234567.0f, "n0", "1,234,567"}, {1234.5f, "n2", "1,234.50"},
      {1234.0f, "n2", "1,234"},     {2.5f, "f2", "2.50"},           {2.0f, "f2", "2"},
      {2.0f, "f1", "2"},            {2.5f, "f1", "2.5"},            {0.25f, "f1", "0.3"},
      {2.675f, "F2", "2.67"},       {2.675f, "0.00", "2.68"},       {1.05f, "0.0", "1.1"},
      {7.0f, "0.0", "7"},           {1234.5f, "#,##0", "1,235"},    {-3.25f, "f1", "-3.3"},
      {-0.001f, "f2", "0"},         {0.1f, "", "0.1"},              {2.0f, "", "2"},
      {1e10f, "", "1E+10"},         {0.0001f, "", "0.0001"},        {1.0f / 3, "", "0.33333334"},
      {NAN, "f2", "NaN"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlobalVars::floatToString(c.value, c.format), c.expected) << c.value << " \"" << c.format << '"';
}

TEST_F(GlobalVarsTest, IntToVisualStringUsesThePattern) {
  struct Case {
    int value;
    const char* format;
    const char* expected;
  };
  // D2 and 00 set a least number of digits, not a limit: 5 becomes 05 and 123 stays whole. The
  // minus sign is not counted as a digit, so -5 becomes -05.
  const Case cases[] = {
      {1234567, "n0", "1,234,567"}, {5, "D2", "05"}, {123, "D2", "123"}, {-5, "D2", "-05"},
      {5, "00", "05"},              {0, "", "0"},    {-42, "", "-42"},   {1000, "#,##0", "1,000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlobalVars::intToVisualString(c.value, c.format), c.expected) << c.value << " \"" << c.format << '"';
}

TEST_F(GlobalVarsTest, ParseToFloatAcceptsSeparatorsAndWarnsOnNonsense) {
  struct Case {
    const char* text;
    float expected;
    bool warns;
  };
  // Unreadable text gives 0, which could also be a real value, so the warning is what tells the
  // two apart. Commas are skipped as thousands separators, but a stray letter or a second point
  // spoils the whole text: 2,5x gives 0, not 25.
  const Case cases[] = {
      {"2.5", 2.5f, false},  {"1,234.5", 1234.5f, false}, {" -7 ", -7.0f, false}, {"1e3", 1000.0f, false},
      {".5", 0.5f, false},   {"", 0.0f, true},            {"abc", 0.0f, true},     {"1.2.3", 0.0f, true},
      {"2,5x", 0.0f, true},  {"   ", 0.0f, true},
  };
  for (const Case& c : cases) {
    // Cleared for each case, or one warning would count for all the cases after it.
    engine::Log::ClearRecent();
    EXPECT_EQ(GlobalVars::parseToFloat(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(engine::Log::Recent().find("parseToFloat") != std::string::npos, c.warns) << '"' << c.text << '"';
  }
}

TEST_F(GlobalVarsTest, MinutesToTimerShowsHoursMinutesSeconds) {
  struct Case {
    double minutes;
    const char* expected;
  };
  // The whole time is rounded to seconds before it is split: 1.1 minutes is 66 seconds, shown as
  // 00:01:06, and 59.999999 minutes rounds up to 3600 seconds and carries into the hour instead of
  // showing 60 in a field.
  const Case cases[] = {
      {90.5, "01:30:30"}, {0, "00:00:00"}, {1.1, "00:01:06"}, {59.999999, "01:00:00"},
      {24 * 60 + 5, "00:05:00"},  // whole days are not shown
      {600, "10:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(GlobalVars::minutesToTimer(c.minutes), c.expected) << c.minutes;
  // NaN compares unequal to everything and has no whole number of seconds, so it needs an answer
  // of its own.
  EXPECT_EQ(GlobalVars::minutesToTimer(std::numeric_limits<double>::quiet_NaN()), "00:00:00");
}

TEST_F(GlobalVarsTest, DateTimesRoundTripInThe24HourPattern) {
  using namespace std::chrono;
  struct Case {
    sys_days day;
    seconds time;
    const char* text;
  };
  // The cases cover a leap day, the zero of the clock and both ends of the four-digit years. The
  // last second of 1969 is -1 on that clock, so splitting it into day and time must round down,
  // not towards zero, to give 23:59:59 of the day before.
  const Case cases[] = {
      {year{2024} / 2 / 29, hours{13} + minutes{4} + seconds{5}, "2024/02/29 13:04:05"},
      {year{1970} / 1 / 1, seconds{0}, "1970/01/01 00:00:00"},
      {year{1} / 1 / 1, seconds{0}, "0001/01/01 00:00:00"},
      {year{1969} / 12 / 31, hours{23} + minutes{59} + seconds{59}, "1969/12/31 23:59:59"},
      {year{9999} / 12 / 31, hours{23} + minutes{59} + seconds{59}, "9999/12/31 23:59:59"},
      {year{2000} / 3 / 1, hours{12}, "2000/03/01 12:00:00"},
  };
  for (const Case& c : cases) {
    const engine::UtcTime time{c.day + c.time};
    EXPECT_EQ(GlobalVars::DateTimeParseToString_24h(time), c.text);
    EXPECT_EQ(GlobalVars::stringToDateTimeParse_24h(c.text), time) << c.text;
  }
  // Milliseconds are not part of the text.
  EXPECT_EQ(GlobalVars::DateTimeParseToString_24h(engine::UtcTime{sys_days{year{2024} / 1 / 1} + milliseconds{999}}),
            "2024/01/01 00:00:00");
}

TEST_F(GlobalVarsTest, UnreadableDateTimesAreTheSmallestDateTime) {
  // Two results are kept apart: an empty text means no time was ever set and gives no value, while
  // a damaged one gives this earliest time and a warning.
  const engine::UtcTime smallest{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
  EXPECT_FALSE(GlobalVars::stringToDateTimeParse_24h("").has_value()) << "empty is never set";
  // Each text breaks one rule: a day, month, hour or minute that does not exist, wrong separators,
  // a missing leading zero, the year 0, extra characters before or after, a letter O among the
  // digits, or another field order. 2023/02/29 is well formed but not a date, as 2023 is no leap
  // year.
  for (const char* text : {"2023/02/29 10:00:00", "2024/13/01 10:00:00", "2024/01/01 24:00:00",
                           "2024/01/01 10:60:00", "2024-01-01 10:00:00", "2024/1/01 10:00:00",
                           "0000/01/01 00:00:00", " 2024/01/01 10:00:00", "2024/01/01 10:00:00Z",
                           "2024/01/01 1O:00:00", "01/02/2024 10:00:00"}) {
    engine::Log::ClearRecent();
    EXPECT_EQ(GlobalVars::stringToDateTimeParse_24h(text), smallest) << text;
    EXPECT_NE(engine::Log::Recent().find("not a date-time"), std::string::npos) << text;
  }
}

TEST_F(GlobalVarsTest, HasDigitsAfterDecimalLooksAtTheDefaultText) {
  EXPECT_TRUE(GlobalVars::HasDigitsAfterDecimal(2.5f));
  EXPECT_TRUE(GlobalVars::HasDigitsAfterDecimal(0.1f));
  EXPECT_FALSE(GlobalVars::HasDigitsAfterDecimal(2.0f));
  EXPECT_FALSE(GlobalVars::HasDigitsAfterDecimal(-300.0f));
  EXPECT_FALSE(GlobalVars::HasDigitsAfterDecimal(1e-5f)) << "\"1E-05\" has no point";
}

TEST_F(GlobalVarsTest, GetPercentTakesThePercentOffTheWhole) {
  // The first argument is the percentage and the second the whole: 20 percent of 50 is 10, which
  // leaves 40.
  EXPECT_FLOAT_EQ(Quorvik::MathUtilities::getPercent(20, 50), 40);
  EXPECT_FLOAT_EQ(Quorvik::MathUtilities::getPercent(0, 50), 50);
  EXPECT_FLOAT_EQ(Quorvik::MathUtilities::getPercent(100, 50), 0);
  // Percentages above 100 are not held back: 150 percent of 10 is 15, so the result is -5.
  EXPECT_FLOAT_EQ(Quorvik::MathUtilities::getPercent(150, 10), -5);
}

}  // namespace
