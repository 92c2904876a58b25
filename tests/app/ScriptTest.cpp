/*
 * Checks the script parser from a single line up to a whole file. ParseScriptLine turns a text and
 * its line number into a command, an error or neither; ParseScript does this over a stream,
 * keeping the commands with their line numbers until the first bad line; LoadScriptFile does it
 * for a path. Errors come back as text in the result and not as exceptions, so each test looks at
 * the error before it uses the commands.
 */
#include "app/Script.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Kind = app::ScriptCommand::Kind;

// Each row lists all the compared fields, so a command must also leave the fields it does not use
// at zero or empty.
TEST(Script, ParsesEachCommandWithItsArguments) {
  struct Case {
    const char* text;
    Kind kind;
    long count;
    double seconds;
    const char* name;
    const char* value;
  };
  // A hash starts a comment only at the start of a word: "tap a#b" keeps it, "kill   # like a
  // crash" loses it. Key names are brought to one spelling, so "space" gives "Space" and "g" gives
  // "G". In "until wave 5" the 5 is the value and the default timeout applies; in "until wave 5
  // 30" the 30 is the timeout. expect has no timeout, so the final 5 of its toast row stays in the
  // text, as do the double spaces.
  const std::vector<Case> cases = {
      {"frames 120", Kind::Frames, 120, 0, "", ""},
      {"frames 0", Kind::Frames, 0, 0, "", ""},
      {"  wait 0.5  ", Kind::Wait, 0, 0.5, "", ""},
      {"key Space", Kind::Key, 0, 0, "Space", ""},
      {"key space", Kind::Key, 0, 0, "Space", ""},
      {"key g", Kind::Key, 0, 0, "G", ""},
      {"tap FactoryView/UpgradeItem:ATK", Kind::Tap, 0, 0, "FactoryView/UpgradeItem:ATK", ""},
      {"tap a#b", Kind::Tap, 0, 0, "a#b", ""},
      {"press gameSpeedBtn", Kind::Press, 0, 0, "gameSpeedBtn", ""},
      {"release gameSpeedBtn\r", Kind::Release, 0, 0, "gameSpeedBtn", ""},
      // The timeout rule: only a numeric last token after at least three tokens.
      {"until state WIN", Kind::Until, 0, app::kDefaultUntilTimeout, "state", "WIN"},
      {"until wave 5", Kind::Until, 0, app::kDefaultUntilTimeout, "wave", "5"},
      {"until wave 5 30", Kind::Until, 0, 30, "wave", "5"},
      {"until utc 1999/01/01 00:00:00 2", Kind::Until, 0, 2, "utc", "1999/01/01 00:00:00"},
      {"until utc 1999/01/01 00:00:00", Kind::Until, 0, app::kDefaultUntilTimeout, "utc", "1999/01/01 00:00:00"},
      {"until toast Wave  cleared 0.25 # soon", Kind::Until, 0, 0.25, "toast", "Wave  cleared"},
      {"clock +60", Kind::Clock, 0, 60, "", ""},
      {"clock 1.5", Kind::Clock, 0, 1.5, "", ""},
      {"dump -", Kind::Dump, 0, 0, "-", ""},
      {"dump out/state 1.json", Kind::Dump, 0, 0, "out/state 1.json", ""},
      {"screenshot shot.png", Kind::Screenshot, 0, 0, "shot.png", ""},
      {"expect turret.hp 100", Kind::Expect, 0, 0, "turret.hp", "100"},
      {"expect toast Not enough  gold 5", Kind::Expect, 0, 0, "toast", "Not enough  gold 5"},
      {"click 225 400", Kind::Click, 0, 0, "", ""},
      {"quit", Kind::Quit, 0, 0, "", ""},
      {"kill   # like a crash", Kind::Kill, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    app::ScriptLine line = app::ParseScriptLine(c.text, 7);
    // These two are fatal because the lines below dereference the command.
    ASSERT_TRUE(line.error.empty()) << line.error;
    ASSERT_TRUE(line.command);
    EXPECT_EQ(line.command->kind, c.kind);
    EXPECT_EQ(line.command->line, 7);
    EXPECT_EQ(line.command->count, c.count);
    EXPECT_DOUBLE_EQ(line.command->seconds, c.seconds);
    EXPECT_EQ(line.command->name, c.name);
    EXPECT_EQ(line.command->value, c.value);
  }
}

// A click fills x and y, which the table above has no columns for. Fractions of a pixel are
// accepted.
TEST(Script, ClickTakesItsPixelPosition) {
  app::ScriptLine line = app::ParseScriptLine("click 12.5 1279", 3);
  ASSERT_TRUE(line.command) << line.error;
  EXPECT_EQ(line.command->kind, Kind::Click);
  EXPECT_DOUBLE_EQ(line.command->x, 12.5);
  EXPECT_DOUBLE_EQ(line.command->y, 1279);
}

// Neither an error nor a command is the third outcome, which lets a caller skip the line. A lone
// carriage return counts as blank, and the hash needs no space after it.
TEST(Script, BlankAndCommentLinesAreNoCommand) {
  for (const char* text : {"", "   ", "\t\r", "# a comment", "   #frames 3", "#"}) {
    app::ScriptLine line = app::ParseScriptLine(text, 1);
    EXPECT_TRUE(line.error.empty()) << text;
    EXPECT_FALSE(line.command) << text;
  }
}

TEST(Script, BadLinesNameTheirLineNumber) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Command names are case-sensitive, unlike key names: "Frames 3" is unknown. The comment is cut
  // before arguments are counted, so "press # nothing" lacks one. In "until wave 5 -1" the -1 is
  // numeric, so it is taken as a timeout and fails the range instead of joining the value.
  // 9223372036854775807 is the largest signed 64-bit number, so it is the upper limit that must
  // refuse it, not the conversion.
  const std::vector<Case> cases = {
      {"this-is-no-command", "unknown command 'this-is-no-command'"},
      {"Frames 3", "unknown command 'Frames'"},
      {"frames", "missing argument"},
      {"frames 3 4", "too many arguments"},
      {"frames -1", "frames needs a whole number"},
      {"frames 2.5", "frames needs a whole number"},
      {"frames ten", "frames needs a whole number"},
      {"wait", "missing argument"},
      {"wait -1", "wait needs seconds"},
      {"wait nan", "wait needs seconds"},
      {"wait 1s", "wait needs seconds"},
      {"key Enter", "unknown key 'Enter'"},
      {"key", "missing argument"},
      {"tap", "missing argument"},
      {"press # nothing", "missing argument"},
      {"until wave", "missing argument"},
      {"until wave 5 -1", "timeout from 0 to 1000000"},
      // Out of any sane range: would run for ever, or leave the calendar.
      {"wait 1e308", "wait needs seconds from 0 to 1000000"},
      {"until wave 5 1e9", "timeout from 0 to 1000000"},
      {"frames 9223372036854775807", "frames needs a whole number from 0"},
      {"clock +1e300", "clock moves at most"},
      {"click 10", "missing argument"},
      {"click 10 20 30", "too many arguments"},
      {"click -1 20", "click needs two pixel positions"},
      {"click 10 y", "click needs two pixel positions"},
      {"click 1e9 20", "click needs two pixel positions"},
      {"clock", "missing argument"},
      {"clock +", "clock needs +S"},
      {"clock +x", "clock needs +S"},
      {"clock -5", "only moves forward"},
      {"dump", "missing argument"},
      {"screenshot", "missing argument"},
      {"expect turret.hp", "missing argument"},
      {"quit now", "too many arguments"},
      {"kill 9", "too many arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    app::ScriptLine line = app::ParseScriptLine(c.text, 12);
    EXPECT_FALSE(line.command);
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(line.error.rfind("script line 12: ", 0), 0u) << line.error;
    EXPECT_NE(line.error.find(c.message), std::string::npos) << line.error;
  }
}

TEST(Script, ParseScriptKeepsLineNumbersAndStopsAtTheFirstBadLine) {
  std::istringstream good("# warm up\n\nframes 2\n  # indented comment\nwait 0.5\r\ndump -\n");
  app::Script script = app::ParseScript(good);
  ASSERT_TRUE(script.Ok()) << script.error;
  ASSERT_EQ(script.commands.size(), 3u);
  EXPECT_EQ(script.commands[0].line, 3);
  EXPECT_EQ(script.commands[1].line, 5);
  EXPECT_EQ(script.commands[2].line, 6);

  std::istringstream bad("frames 1\nthis-is-no-command\nframes x\n");
  script = app::ParseScript(bad);
  EXPECT_EQ(script.error, "script line 2: unknown command 'this-is-no-command'");
}

TEST(Script, AByteOrderMarkStartingTheFileIsNotPartOfTheFirstCommand) {
  // The literal is split because a hex escape runs on for as long as hex digits follow, and the
  // "f" of "frames" is one.
  std::istringstream marked("\xEF\xBB\xBF" "frames 2\nquit\n");
  app::Script script = app::ParseScript(marked);
  ASSERT_TRUE(script.Ok()) << script.error;
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].kind, app::ScriptCommand::Kind::Frames);
  // Only at the very start: the same bytes later in the file are still a bad command.
  std::istringstream later("frames 2\n\xEF\xBB\xBF" "quit\n");
  EXPECT_NE(app::ParseScript(later).error.find("script line 2: unknown command"), std::string::npos);
}

TEST(Script, LoadScriptFileReportsFilesItCannotRead) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "rw-script-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());

  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir / "run.txt") << "frames 1\nquit\n";
  app::Script script = app::LoadScriptFile((dir / "run.txt").string());
  ASSERT_TRUE(script.Ok()) << script.error;
  EXPECT_EQ(script.commands.size(), 2u);

  // The second path is the folder itself. On Linux a directory can be opened for reading and only
  // the read fails, so a check of the open alone would miss it.
  for (const fs::path& path : {dir / "missing.txt", dir}) {
    script = app::LoadScriptFile(path.string());
    EXPECT_NE(script.error.find("cannot read script '" + path.string() + "'"), std::string::npos) << script.error;
  }
  fs::remove_all(dir);
}

}  // namespace
