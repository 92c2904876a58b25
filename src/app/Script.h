#pragma once
// The driver's script: one command per line, parsed and checked line by line so that a
// file can be rejected before anything runs and standard input can be run as it arrives.
//
// Lines are split into whitespace-separated tokens. A token that starts with '#' starts a comment
// that runs to the end of the line ("tap a#b" keeps its '#'). Blank and comment-only lines are
// skipped. Where an argument is "the rest of the line" (NAME, FILE, VALUE), it keeps its inner
// spacing and loses the spaces around it.
//
//   frames N              N >= 0 frames
//   wait S                S >= 0 seconds of real time
//   key K                 K one of Space R G Q A C W L E T Y S (any letter case)
//   tap|press|release NAME
//   click X Y             X, Y >= 0 pixels: window pixels in a window, canvas pixels headless
//   until FIELD VALUE [S] S: the timeout in seconds of real time, default 600. The last token is
//                         the timeout only when it is a number AND at least three tokens follow
//                         "until": "until wave 5" waits for wave 5 with the default timeout,
//                         "until wave 5 30" waits for wave 5 for 30 s, and
//                         "until utc 1999/01/01 00:00:00 2" waits for that text for 2 s. A VALUE
//                         that ends in a number needs the timeout written out ("until toast Wave 2 600").
//   clock +S | clock S    S >= 0 seconds
//   dump FILE|-
//   screenshot FILE
//   expect FIELD VALUE    VALUE is the rest of the line
//   quit | kill

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptCommand {
  enum class Kind { Frames, Wait, Key, Tap, Press, Release, Click, Until, Clock, Dump, Screenshot, Expect, Quit, Kill };

  Kind kind = Kind::Quit;
  int line = 0;
  // frames
  long count = 0;
  // wait, clock, and the timeout of until
  double seconds = 0;
  // key (canonical spelling), control path, state field or file
  std::string name;
  // until, expect
  std::string value;
  // click
  double x = 0, y = 0;
};

inline constexpr double kDefaultUntilTimeout = 600.0;

// One line's outcome: a command, nothing (blank or comment), or an error line naming the line
// number ("script line 2: unknown command 'jump'").
struct ScriptLine {
  std::optional<ScriptCommand> command;
  std::string error;
};

ScriptLine ParseScriptLine(std::string_view text, int lineNumber);

struct Script {
  std::vector<ScriptCommand> commands;
  // The first bad line's error, or empty.
  std::string error;

  bool Ok() const { return error.empty(); }
};

// Drops a UTF-8 byte-order mark from the start of a script's first line.
void StripByteOrderMark(std::string& firstLine);
// Reads every line; stops at the first bad one.
Script ParseScript(std::istream& in);
// The same for a file; a file that cannot be read is an error too.
Script LoadScriptFile(const std::string& path);

}  // namespace app
