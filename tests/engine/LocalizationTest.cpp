/*
 * Loads small CSV texts into the static Localization table and checks the languages, texts and log
 * lines that result. A lookup goes from the current language to English and then to the key
 * itself. The later tests check how the device language is chosen: an override first, then the
 * message locale variables, then SDL's preferred languages, then LANG. The table, the current
 * language, the override and the environment are all shared by the process, so the fixture and
 * ScopedLocaleEnvironment put them back.
 */
#include "engine/Localization.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Log.h"

namespace engine {
namespace {

// The first two columns are the key and a number; languages start at the third.
const char* const kHeader =
    "ID,EnumID,Dutch,English,French,German,Japanese,Korean,Norwegian,Portuguese,Spanish,Vietnamese,"
    "ChineseTraditional";

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Several tests provoke warnings on purpose; they are read from Log::Recent and need not
    // clutter the test output.
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
    Localization::SetCurrentLanguage("English");
  }
  void TearDown() override {
    // This load fails and empties the table, so no texts reach the next test. The language needs
    // its own reset because it survives a load.
    Localization::LoadCsv("");
    Localization::SetCurrentLanguage("English");
    Localization::SetDeviceLanguageOverride("");
    Log::SetEchoToStderr(true);
  }
};

TEST_F(LocalizationTest, LanguagesAreInHeaderOrder) {
  // A header without rows is still a successful load.
  ASSERT_TRUE(Localization::LoadCsv(std::string(kHeader) + "\n"));
  const std::vector<std::string> expected = {"Dutch",  "English",   "French",     "German",
                                             "Japanese", "Korean", "Norwegian", "Portuguese",
                                             "Spanish",  "Vietnamese", "ChineseTraditional"};
  EXPECT_EQ(Localization::Languages(), expected);
}

TEST_F(LocalizationTest, FallsBackToEnglishThenToTheKey) {
  ASSERT_TRUE(Localization::LoadCsv(
      "ID,EnumID,English,French\n"
      "PLAY,0,Play,Jouer\n"
      "QUIT,1,Quit,\n"
      "BLANK,2,,\n"));
  Localization::SetCurrentLanguage("French");
  EXPECT_EQ(Localization::CurrentLanguage(), "French");
  EXPECT_EQ(Localization::Get("PLAY"), "Jouer");
  EXPECT_EQ(Localization::Get("QUIT"), "Quit");
  // Both texts of BLANK are empty, so neither French nor English can serve and the key is
  // returned, just as for a key that is not in the table.
  EXPECT_EQ(Localization::Get("BLANK"), "BLANK");
  EXPECT_EQ(Localization::Get("UNKNOWN_KEY"), "UNKNOWN_KEY");
  // Has follows the same fallback as Get: QUIT counts through its English text, while BLANK does
  // not count although it has a row.
  EXPECT_TRUE(Localization::Has("QUIT"));
  EXPECT_FALSE(Localization::Has("BLANK"));
  EXPECT_FALSE(Localization::Has("UNKNOWN_KEY"));
}

TEST_F(LocalizationTest, UnknownLanguageIsKeptAndFallsBackToEnglish) {
  ASSERT_TRUE(Localization::LoadCsv("ID,EnumID,English,French\nPLAY,0,Play,Jouer\n"));
  Localization::SetCurrentLanguage("Klingon");
  // The name is kept although no column matches it, so a table loaded later could still provide
  // that language.
  EXPECT_EQ(Localization::CurrentLanguage(), "Klingon");
  EXPECT_EQ(Localization::Get("PLAY"), "Play");
}

TEST_F(LocalizationTest, CurrentLanguageSurvivesAReload) {
  // Set before the load: LoadCsv must neither reset the language nor tie it to the columns of the
  // old table.
  Localization::SetCurrentLanguage("French");
  ASSERT_TRUE(Localization::LoadCsv("ID,EnumID,English,French\nPLAY,0,Play,Jouer\n"));
  EXPECT_EQ(Localization::Get("PLAY"), "Jouer");
}

TEST_F(LocalizationTest, ToleratesCrLfBomAndEmptyTrailingLines) {
  ASSERT_TRUE(Localization::LoadCsv(
      "\xEF\xBB\xBFID,EnumID,English,French\r\n"
      "PLAY,0,Play,Jouer\r\n"
      "\r\n"
      "QUIT,1,Quit,Quitter\r\n"
      "\r\n"
      "\n"));
  // A byte order mark left in place would spoil the "ID" heading, and a carriage return would
  // become part of "French".
  ASSERT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "French"}));
  Localization::SetCurrentLanguage("French");
  EXPECT_EQ(Localization::Get("PLAY"), "Jouer");
  EXPECT_EQ(Localization::Get("QUIT"), "Quitter");
  // Blank lines are skipped silently; they do not count as lines with too few fields.
  EXPECT_EQ(Log::Recent(), "");
}

TEST_F(LocalizationTest, ShortLinesKeepTheirFieldsAndLogOnce) {
  ASSERT_TRUE(Localization::LoadCsv(
      "ID,EnumID,English,French,German\n"
      "PLAY,0,Play,Jouer\n"
      "QUIT,1,Quit\n"
      "ONLY_ID\n"
      "FULL,3,Full,Plein,Voll\n"));
  Localization::SetCurrentLanguage("German");
  // PLAY stops after the French column, so its German text is missing and English is used, while
  // the fields it does have stay usable.
  EXPECT_EQ(Localization::Get("PLAY"), "Play");
  EXPECT_EQ(Localization::Get("QUIT"), "Quit");
  EXPECT_EQ(Localization::Get("FULL"), "Voll");
  EXPECT_FALSE(Localization::Has("ONLY_ID"));
  Localization::SetCurrentLanguage("French");
  EXPECT_EQ(Localization::Get("PLAY"), "Jouer");

  const std::string& log = Log::Recent();
  size_t first = log.find("fewer fields");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("fewer fields", first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("3 line(s)"), std::string::npos) << log;
  EXPECT_NE(log.find("line 2"), std::string::npos) << log;
}

TEST_F(LocalizationTest, TextsKeepTheirSpacesAndUtf8) {
  ASSERT_TRUE(Localization::LoadCsv(
      "ID,EnumID,English,Japanese\n"
      "HELLO,0, Hello ,\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\n"));
  // Fields are not trimmed: the spaces around the word belong to the text.
  EXPECT_EQ(Localization::Get("HELLO"), " Hello ");
  Localization::SetCurrentLanguage("Japanese");
  EXPECT_EQ(Localization::Get("HELLO"), "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF");
}

TEST_F(LocalizationTest, UnusableHeaderEmptiesTheTable) {
  ASSERT_TRUE(Localization::LoadCsv("ID,EnumID,English\nPLAY,0,Play\n"));
  // The first column must be headed "ID". A refused load does not keep the previous table, so PLAY
  // now gives its own name and not "Play".
  EXPECT_FALSE(Localization::LoadCsv("Key,English\nPLAY,Play\n"));
  EXPECT_TRUE(Localization::Languages().empty());
  EXPECT_EQ(Localization::Get("PLAY"), "PLAY");
  EXPECT_FALSE(Localization::LoadCsv(""));
  EXPECT_NE(Log::Recent().find("header"), std::string::npos);
}

// Sets the locale variables for one case and restores them afterwards.
class ScopedLocaleEnvironment {
 public:
  explicit ScopedLocaleEnvironment(const std::map<std::string, std::string>& values) {
    // All four variables are cleared before the given ones are set, so the locale of the machine
    // running the tests cannot decide a case.
    for (const char* name : kNames) {
      const char* old = std::getenv(name);
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
  }
  // A copy would restore the variables a second time, at the wrong moment.
  ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
  ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;
  ~ScopedLocaleEnvironment() {
    for (const auto& [name, value] : saved) {
      // A variable that was unset before is removed again, since setting it to an empty string
      // would not be the same state.
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  // Only these names are saved and restored. A variable outside the list passed to the constructor
  // would stay set afterwards.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(LocalizationTest, DeviceLanguageComesFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string expected;
  };
  // The codeset after "." and the modifier after "@" are ignored, and the region decides only
  // between the two Chinese scripts. LANGUAGE comes before LC_ALL, then LC_MESSAGES, then LANG; of
  // a list such as "ko_KR:en_US" the first entry is taken. Empty, "C" and "POSIX" values are
  // passed over, so {LC_ALL=C, LC_MESSAGES=vi_VN} gives Vietnamese. An unknown code gives English.
  const std::vector<Case> cases = {
      {{}, "English"},
      {{{"LANG", "fr_FR.UTF-8"}}, "French"},
      {{{"LANG", "de_DE@euro"}}, "German"},
      {{{"LANG", "pt_BR.UTF-8"}}, "Portuguese"},
      {{{"LANG", "nb_NO.UTF-8"}}, "Norwegian"},
      {{{"LANG", "nn_NO"}}, "Norwegian"},
      {{{"LANG", "ja_JP.UTF-8"}}, "Japanese"},
      {{{"LANG", "zh_TW.UTF-8"}}, "ChineseTraditional"},
      {{{"LANG", "zh_HK"}}, "ChineseTraditional"},
      {{{"LANG", "zh_CN.UTF-8"}}, "ChineseSimplified"},
      {{{"LANG", "zh_SG"}}, "ChineseSimplified"},
      {{{"LANG", "zh"}}, "ChineseSimplified"},
      {{{"LANG", "fa_IR"}}, "Persian"},
      {{{"LANG", "xx_YY"}}, "English"},
      {{{"LANG", "C.UTF-8"}}, "English"},
      {{{"LANGUAGE", "ko_KR:en_US"}, {"LANG", "fr_FR.UTF-8"}}, "Korean"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "es_ES.UTF-8"}, {"LANG", "fr_FR"}}, "Spanish"},
      {{{"LC_ALL", "C"}, {"LC_MESSAGES", "vi_VN"}, {"LANG", "fr_FR"}}, "Vietnamese"},
      {{{"LC_ALL", "POSIX"}, {"LANG", "ru_RU.UTF-8"}}, "Russian"},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so each case starts from cleared variables.
    ScopedLocaleEnvironment env(c.env);
    std::string shown;
    for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
    EXPECT_EQ(Localization::DeviceLanguage(), c.expected) << shown;
  }
}

TEST_F(LocalizationTest, DeviceLanguageOverrideWins) {
  ScopedLocaleEnvironment env(std::map<std::string, std::string>{{"LANG", "fr_FR.UTF-8"}});
  Localization::SetDeviceLanguageOverride("Japanese");
  EXPECT_EQ(Localization::DeviceLanguage(), "Japanese");
  Localization::SetDeviceLanguageOverride("");
  EXPECT_EQ(Localization::DeviceLanguage(), "French");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The system's preferred languages (SDL's, here set through its hint as a phone or desktop would
// report them) come before LANG, after the variables that choose the language of messages.
TEST_F(LocalizationTest, ThePreferredLanguagesOfTheSystemComeBeforeLang) {
  ScopedLocaleEnvironment env(std::map<std::string, std::string>{{"LANG", "fr_FR.UTF-8"}});
  // SDL takes a comma-separated list with the most preferred language first, so ja_JP decides
  // here.
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "ja_JP,en_US");
  EXPECT_EQ(Localization::DeviceLanguage(), "Japanese");
  {
    // Nested on purpose: it saves the outer object's LANG and puts it back at the end of the
    // block. LC_MESSAGES beats the hint, while LANG alone does not.
    ScopedLocaleEnvironment messages(std::map<std::string, std::string>{{"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}});
    EXPECT_EQ(Localization::DeviceLanguage(), "German");
  }
  // The hint is process-wide and would otherwise decide the language in later tests too.
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "");
  EXPECT_EQ(Localization::DeviceLanguage(), "French");
}

}  // namespace
}  // namespace engine
