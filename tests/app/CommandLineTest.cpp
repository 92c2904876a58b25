/*
 * Checks how command lines become options, mostly through tables of arguments run by the same
 * loop. Parse turns each list into an argument array with a program name in front; accepted lines
 * are judged by the options they produce, rejected ones by their error message. The remaining
 * tests call the UTC text parser, the help text and the data folder functions directly. The folder
 * tests work on the real file system under a temporary directory, and the one for the default
 * folder also changes environment variables, which EnvGuard puts back.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Takes the list by value because it adds the program name in front and hands out writable
// pointers into the strings.
app::ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "ringwarden");
  std::vector<char*> argv;
  // The pointers are collected only after the insert: growing the vector afterwards could move the
  // strings and leave them dangling.
  for (std::string& a : args) argv.push_back(a.data());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Drops any fraction of a second, so that the cases can compare against plain Unix timestamps.
long long EpochSeconds(engine::UtcTime t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Restores an environment variable when the test ends, so tests never leak a fake HOME.
class EnvGuard {
 public:
  explicit EnvGuard(const char* variable) : name(variable) {
    // The value is copied, since the pointer from getenv may stop being valid once the variable is
    // changed. A variable that was not set leaves the copy empty.
    if (const char* v = std::getenv(variable)) saved = v;
  }
  // A variable that was unset at the start is removed again, not set to an empty string, because
  // the two are different states to whoever reads the environment next.
  ~EnvGuard() {
    if (saved)
      setenv(name, saved->c_str(), 1);
    else
      unsetenv(name);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name;
  std::optional<std::string> saved;
};

// mkdtemp overwrites the trailing X characters in place, so it needs a writable string. The caller
// removes the folder at the end of its test.
fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "rw-cmdline-XXXXXX").string();
  return mkdtemp(pattern.data());
}

// One accepted line and the checks for it; a check looks only at the options its case is about.
struct GoodCase {
  std::vector<std::string> args;
  std::function<void(const app::Options&)> check;
};

TEST(CommandLine, AcceptsGoodCommandLines) {
  using app::Options;
  const std::vector<GoodCase> cases = {
      {{}, [](const Options& o) {
         EXPECT_EQ(o.mode, Options::Play);
         EXPECT_FALSE(o.headless);
         EXPECT_FALSE(o.dataDirSet);
         EXPECT_FALSE(o.seed);
         // The time is empty unless given, so cases that expect one assert that it is there before
         // dereferencing it.
         EXPECT_FALSE(o.utc);
         EXPECT_TRUE(o.scriptPath.empty());
       }},
      {{"--data", "/tmp/x", "--seed", "42", "--lang", "French"}, [](const Options& o) {
         EXPECT_EQ(o.dataDir, "/tmp/x");
         EXPECT_TRUE(o.dataDirSet);
         EXPECT_EQ(o.seed, 42u);
         EXPECT_EQ(o.lang, "French");
       }},
      {{"--data=/tmp/a=b", "--seed=18446744073709551615", "--lang=German"}, [](const Options& o) {
         // Only the first '=' separates the option from its value, so later ones stay part of the
         // value.
         EXPECT_EQ(o.dataDir, "/tmp/a=b");
         // This is 2^64 - 1, the largest 64-bit seed; the table of bad lines holds the next number
         // up, which must be refused.
         EXPECT_EQ(o.seed, 18446744073709551615u);
         EXPECT_EQ(o.lang, "German");
       }},
      {{"--utc", "2026/03/02 14:05:09"}, [](const Options& o) {
         ASSERT_TRUE(o.utc);
         // 2026/03/02 00:00:00 is 1772409600; adding 14 h (50400 s), 5 min (300 s) and 9 s gives
         // 1772460309.
         EXPECT_EQ(EpochSeconds(*o.utc), 1772460309);
       }},
      {{"--utc=2024/02/29 23:59:59"}, [](const Options& o) {
         ASSERT_TRUE(o.utc);
         // 2024 is a leap year, so this is the last second before March 1, which starts at
         // 1709251200.
         EXPECT_EQ(EpochSeconds(*o.utc), 1709251199);
       }},
      // Order does not matter: --script may come before --headless.
      {{"--script", "-", "--headless", "--frames", "0"}, [](const Options& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.scriptPath, "-");
         // Zero frames is a valid count, unlike the negative one in the table of bad lines.
         EXPECT_EQ(o.frames, 0);
       }},
      {{"--headless", "--script=run.txt", "--frames=600"}, [](const Options& o) {
         EXPECT_EQ(o.scriptPath, "run.txt");
         EXPECT_EQ(o.frames, 600);
       }},
      // A plain window: no developer keys, quiet, at the phone-shaped default size.
      {{"--data", "d"}, [](const Options& o) {
         EXPECT_FALSE(o.dev);
         EXPECT_FALSE(o.verbose);
         EXPECT_EQ(o.windowWidth, 450);
         EXPECT_EQ(o.windowHeight, 800);
       }},
      // The driver also runs in the window.
      {{"--script", "run.txt", "--dev", "--verbose", "--window", "1280x720"}, [](const Options& o) {
         EXPECT_FALSE(o.headless);
         EXPECT_EQ(o.scriptPath, "run.txt");
         EXPECT_TRUE(o.dev);
         EXPECT_TRUE(o.verbose);
         EXPECT_EQ(o.windowWidth, 1280);
         EXPECT_EQ(o.windowHeight, 720);
       }},
      {{"--window=400x1000"}, [](const Options& o) {
         EXPECT_EQ(o.windowWidth, 400);
         EXPECT_EQ(o.windowHeight, 1000);
       }},
      {{"--help"}, [](const Options& o) { EXPECT_EQ(o.mode, Options::Help); }},
      {{"-h"}, [](const Options& o) { EXPECT_EQ(o.mode, Options::Help); }},
      {{"--version"}, [](const Options& o) { EXPECT_EQ(o.mode, Options::Version); }},
      {{"--data", "d", "prefs", "dump"}, [](const Options& o) {
         // Options are still read before the "prefs" word, so a subcommand can be pointed at
         // another data folder.
         EXPECT_EQ(o.mode, Options::PrefsDump);
         EXPECT_EQ(o.dataDir, "d");
       }},
      {{"prefs", "get", "bestWave"}, [](const Options& o) {
         EXPECT_EQ(o.mode, Options::PrefsGet);
         EXPECT_EQ(o.prefsKey, "bestWave");
       }},
      // After "prefs" a leading '-' is a value, not an option.
      {{"prefs", "set", "k", "int", "-5"}, [](const Options& o) {
         EXPECT_EQ(o.mode, Options::PrefsSet);
         EXPECT_EQ(o.prefsType, engine::Prefs::Type::Int);
         // The value remains text in the options even though its type is already known.
         EXPECT_EQ(o.prefsValue, "-5");
       }},
      {{"prefs", "set", "k", "float", "1.5"}, [](const Options& o) {
         EXPECT_EQ(o.prefsType, engine::Prefs::Type::Float);
         EXPECT_EQ(o.prefsValue, "1.5");
       }},
      {{"prefs", "set", "k", "string", "--not an option"}, [](const Options& o) {
         EXPECT_EQ(o.prefsType, engine::Prefs::Type::String);
         EXPECT_EQ(o.prefsValue, "--not an option");
       }},
  };
  for (const GoodCase& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    // Names the failing command line in the output, as the checks themselves do not show it.
    SCOPED_TRACE(line);
    app::ParseResult r = Parse(c.args);
    // Stops the whole test at a line that fails to parse, since its options would mean nothing to
    // the check.
    ASSERT_TRUE(r.Ok()) << r.error;
    c.check(r.options);
  }
}

// Each bad line must fail with the expected words in its message, and the message must stay on a
// single line.
TEST(CommandLine, RejectsBadCommandLinesWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Several cases sit just past a limit: 18446744073709551616 is 2^64, 2023 has no February 29,
  // and 99999999999 does not fit a 32-bit int. A width of 99 is refused although 400 is accepted
  // above. "--data --headless" shows that a following option is not swallowed as the value.
  const std::vector<Case> cases = {
      {{"--bogus-option"}, "unknown option '--bogus-option'"},
      {{"-x"}, "unknown option '-x'"},
      {{"play"}, "unexpected argument 'play'"},
      {{"--data"}, "--data needs a value"},
      {{"--data="}, "--data needs a value"},
      {{"--data", "--headless"}, "--data needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--seed", "abc"}, "bad --seed 'abc'"},
      {{"--seed", "-1"}, "bad --seed '-1'"},
      {{"--seed", "18446744073709551616"}, "bad --seed"},
      {{"--seed", "12x"}, "bad --seed"},
      {{"--utc", "2026-03-02 14:05:09"}, "bad --utc"},
      {{"--utc", "2023/02/29 00:00:00"}, "bad --utc"},
      {{"--frames", "-3", "--headless"}, "bad --frames '-3'"},
      {{"--window", "450"}, "bad --window '450'"},
      {{"--window", "450x"}, "bad --window"},
      {{"--window", "+450x800"}, "bad --window"},
      {{"--window", "450x-800"}, "bad --window"},
      {{"--window", "99x800"}, "bad --window"},
      {{"--window", "450x99999"}, "bad --window"},
      {{"--dev=1"}, "--dev takes no value"},
      {{"--verbose=yes"}, "--verbose takes no value"},
      {{"--frames", "10"}, "--frames needs --headless"},
      {{"prefs"}, "prefs needs a subcommand"},
      {{"prefs", "list"}, "unknown prefs subcommand 'list'"},
      {{"prefs", "dump", "extra"}, "prefs dump takes no arguments"},
      {{"prefs", "get"}, "prefs get takes one KEY"},
      {{"prefs", "set", "k", "int"}, "prefs set takes KEY, TYPE and VALUE"},
      {{"prefs", "set", "k", "bool", "1"}, "unknown type 'bool'"},
      {{"prefs", "set", "k", "int", "1.5"}, "'1.5' is not an int"},
      {{"prefs", "set", "k", "int", "99999999999"}, "is not an int"},
      {{"prefs", "set", "k", "float", "abc"}, "'abc' is not a float"},
      {{"prefs", "set", "k", "float", "inf"}, "is not a float"},
      {{"prefs", "set", "", "int", "1"}, "KEY is empty"},
      // What was typed is echoed escaped, so a newline in it cannot split the message.
      {{"--seed", "1\n2"}, "bad --seed '1\\n2'"},
      {{"--bogus\nline"}, "unknown option '--bogus\\nline'"},
      {{"stray\r\t\x01"}, "unexpected argument 'stray\\r\\t\\x01'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    app::ParseResult r = Parse(c.args);
    EXPECT_FALSE(r.Ok());
    // A substring match, so a case may give just the telling part of the message.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

// Accepts one fixed layout with zero-padded fields and no trailing characters, and only dates and
// times that exist.
TEST(CommandLine, UtcTextIsExactlyTheStoredPattern) {
  struct Case {
    const char* text;
    // Empty means the text must be refused.
    std::optional<long long> epoch;
  };
  // 2000 is a leap year because 400 divides it, while 1900 is not: 100 divides it but 400 does
  // not. Hours end at 23, minutes and seconds at 59.
  const std::vector<Case> cases = {
      {"1999/01/01 00:00:00", 915148800},
      {"2026/03/02 14:05:09", 1772460309},
      {"2000/02/29 12:00:00", 951825600},
      {"1900/02/29 00:00:00", std::nullopt},
      {"2026/04/31 00:00:00", std::nullopt},
      {"2026/13/01 00:00:00", std::nullopt},
      {"2026/00/10 00:00:00", std::nullopt},
      {"2026/01/00 00:00:00", std::nullopt},
      {"2026/01/01 24:00:00", std::nullopt},
      {"2026/01/01 23:60:00", std::nullopt},
      {"2026/01/01 23:00:60", std::nullopt},
      {"2026/3/2 14:05:09", std::nullopt},
      {"2026/03/02 14:05:09 ", std::nullopt},
      {"2026/03/02T14:05:09", std::nullopt},
      {"2026/03/02", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<engine::UtcTime> t = app::ParseUtcText(c.text);
    // Must be fatal: if only one side had a value, the comparison below could dereference an empty
    // expected time.
    ASSERT_EQ(t.has_value(), c.epoch.has_value());
    if (t) {
      EXPECT_EQ(EpochSeconds(*t), *c.epoch);
    }
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndThePrefsSubcommands) {
  // Searches for bare words, so the layout of the help can change without touching this test.
  const std::string help = app::HelpText();
  for (const char* word : {"--headless", "--data", "--seed", "--utc", "--lang", "--script", "--frames", "--help",
                           "--version", "prefs dump", "prefs get KEY", "prefs set KEY int|float|string VALUE"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(CommandLine, DefaultDataDirTreatsAnEmptyXdgDataHomeAsUnset) {
  // Created before the first setenv, so that they save the values the process really started with.
  EnvGuard home("HOME"), xdg("XDG_DATA_HOME");
  const fs::path temp = MakeTempDir();
  setenv("HOME", temp.c_str(), 1);
  setenv("XDG_DATA_HOME", "", 1);
  const std::string dir = app::DefaultDataDir();
  EXPECT_EQ(fs::path(dir), temp / ".local/share/Quorvik/Ringwarden");
  EXPECT_TRUE(fs::is_directory(dir));
  // The call also removes the empty variable from the environment, so code that reads it later
  // sees it as unset too.
  EXPECT_EQ(std::getenv("XDG_DATA_HOME"), nullptr);

  setenv("XDG_DATA_HOME", (temp / "xdg").c_str(), 1);
  // A non-empty value replaces the whole ".local/share" base; HOME no longer plays a part.
  EXPECT_EQ(fs::path(app::DefaultDataDir()), temp / "xdg/Quorvik/Ringwarden");
  fs::remove_all(temp);
}

TEST(CommandLine, ResolveDataDirCreatesTheFolderOrSaysWhyNot) {
  const fs::path temp = MakeTempDir();
  app::Options options;
  // None of the three levels exists yet, so the parents have to be created as well.
  options.dataDir = (temp / "a/b/c").string();
  options.dataDirSet = true;
  // An empty string means success; anything else is the reason for the failure.
  EXPECT_EQ(app::ResolveDataDir(options), "");
  EXPECT_TRUE(fs::is_directory(temp / "a/b/c"));

  // The temporary stream closes at the end of the statement, so the file is on disk before it is
  // used as an obstacle.
  std::ofstream(temp / "file") << "x";
  options.dataDir = (temp / "file/sub").string();
  const std::string error = app::ResolveDataDir(options);
  EXPECT_NE(error.find("cannot create the data folder"), std::string::npos) << error;
  options.dataDir = (temp / "file").string();
  // A path that exists but is a regular file must fail too, not pass because something is already
  // there.
  EXPECT_NE(app::ResolveDataDir(options), "");
  fs::remove_all(temp);
}

}  // namespace
