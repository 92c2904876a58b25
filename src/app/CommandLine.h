#pragma once
// The program's command line: what each run was asked to do, parsed without side effects, plus the
// data folder it works in. A bad command line becomes one message line; main prints it and exits 2.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "engine/prefs/Prefs.h"

namespace app {

struct Options {
  enum Mode { Play, Help, Version, PrefsDump, PrefsGet, PrefsSet };

  // Empty until ResolveDataDir fills in the default when --data was not given.
  std::string dataDir;
  bool dataDirSet = false;
  std::optional<uint64_t> seed;
  std::optional<engine::UtcTime> utc;
  // Empty: the device language comes from the environment.
  std::string lang;
  bool headless = false;
  // The developer keys in a window (always on headless, where the driver and tests use them).
  bool dev = false;
  // Every log line on stderr, not only warnings and errors.
  bool verbose = false;
  // The window's starting size in screen pixels (--window WxH).
  int windowWidth = 450, windowHeight = 800;
  // Empty: no script. "-": standard input, each line run as it arrives. Runs headless or in the
  // window.
  std::string scriptPath;
  std::optional<long> frames;
  Mode mode = Play;

  // prefs get / prefs set. The value text has been checked to parse as the type.
  std::string prefsKey;
  engine::Prefs::Type prefsType = engine::Prefs::Type::String;
  std::string prefsValue;
};

struct ParseResult {
  Options options;
  // One line, without the program name; empty when the command line is good.
  std::string error;

  bool Ok() const { return error.empty(); }
};

// argv[0] is the program and is skipped. Options take "--opt value" or "--opt=value"; everything
// after "prefs" is positional, so that "prefs set k int -5" works.
ParseResult ParseCommandLine(int argc, char** argv);

// Text for a one-line message: control characters (a newline in an argument) written as \n, \t, \xNN.
std::string OneLine(std::string_view text);

std::string HelpText();

// SDL's per-user preference folder for the game ("" when the system cannot give one). An empty
// XDG_DATA_HOME or HOME is removed from the environment first: SDL would build a path at the
// filesystem root from it.
std::string DefaultDataDir();

// Fills in the default data folder when none was given and creates the folder when missing.
// Returns the error line when there is no usable folder.
std::string ResolveDataDir(Options& options);

// "yyyy/MM/dd HH:mm:ss" exactly (two-digit fields zero-padded), a real calendar date, UTC.
std::optional<engine::UtcTime> ParseUtcText(std::string_view text);

// The whole text as a number of the type, or nothing (no partial parses, no overflow, finite only).
std::optional<int> ParseIntText(std::string_view text);
std::optional<float> ParseFloatText(std::string_view text);

}  // namespace app
