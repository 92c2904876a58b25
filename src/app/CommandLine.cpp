/*
 * Turns argv into an Options value or a one-line error message, supplies the help text, and
 * settles which data folder a run uses. Control goes from ParseCommandLine to ParseArguments,
 * which walks the tokens from left to right and hands everything after "prefs" to
 * ParsePrefsArguments. The number, date and window parsers refuse text they can't use in full, and
 * the caller turns that refusal into a message that quotes the input. Errors travel as strings,
 * where empty means success. ResolveDataDir works on the Options a parse has filled in, because it
 * relies on dataDirSet to know whether a folder was given.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include <SDL.h>

namespace app {

namespace {

// The next token taken as a value unless it looks like another option: "--data --headless" is far
// more likely a forgotten value than a folder named "--headless". "-" alone is a value (stdin).
bool LooksLikeOption(std::string_view token) {
  // One dash is not enough, so "--seed -5" reaches the number parser and is reported as a bad
  // seed, not as a missing value. The size test also lets a bare "--" through as a value.
  return token.size() > 2 && token.substr(0, 2) == "--";
}

// Parses the text as one number of type T and gives nothing unless every character is used. Spaces
// are not skipped, and for an unsigned T a minus sign is refused.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  // from_chars takes no '+', but people write "+5"; a sign after the '+' is still wrong.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this, "+-5" would lose its plus and parse as -5.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  // A lone "+" is empty by now and is refused here too.
  if (text.empty()) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An overflow shows up in ec, trailing text in end: "12x" parses 12 but stops at the 'x', so it
  // is refused.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads exactly count decimal digits starting at position at. Unlike ParseWhole it accepts no
// sign, so "-1" can't pass as a two-digit field and the result is never negative.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    // isdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Both limits are inclusive. The --window error message prints these constants, so it follows any
// change to them.
constexpr int kMinWindowSide = 100, kMaxWindowSide = 16384;

// Splits at the first 'x': "450x800" gives "450" and "800", while "450x800x2" leaves "800x2",
// which is not a number. Options are written only after both sides pass, so a refused size leaves
// the defaults in place.
bool ParseWindowSize(std::string_view text, Options& options) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  std::optional<int> w = ParseWhole<int>(text.substr(0, x)), h = ParseWhole<int>(text.substr(x + 1));
  // ParseWhole accepts a leading plus, so "+450x800" has to be turned away separately.
  if (!w || !h || text.substr(0, 1) == "+" || text.substr(x + 1, 1) == "+") return false;
  if (*w < kMinWindowSide || *h < kMinWindowSide || *w > kMaxWindowSide || *h > kMaxWindowSide) return false;
  options.windowWidth = *w;
  options.windowHeight = *h;
  return true;
}

// Takes the tokens after "prefs" and returns an error message, or an empty string on success. The
// mode is set only once the arguments have been checked.
std::string ParsePrefsArguments(const std::vector<std::string_view>& args, Options& options) {
  const std::string usage = "dump, get KEY or set KEY int|float|string VALUE";
  if (args.empty()) return "prefs needs a subcommand: " + usage;
  std::string_view sub = args[0];
  if (sub == "dump") {
    if (args.size() != 1) return "prefs dump takes no arguments";
    options.mode = Options::PrefsDump;
    return {};
  }
  if (sub == "get") {
    if (args.size() != 2) return "prefs get takes one KEY";
    if (args[1].empty()) return "prefs get: the KEY is empty";
    options.mode = Options::PrefsGet;
    options.prefsKey = args[1];
    return {};
  }
  if (sub == "set") {
    // The count includes the subcommand itself: "set", KEY, TYPE, VALUE.
    if (args.size() != 4) return "prefs set takes KEY, TYPE and VALUE: prefs set KEY int|float|string VALUE";
    std::string_view key = args[1], type = args[2], value = args[3];
    if (key.empty()) return "prefs set: the KEY is empty";
    if (type == "int") {
      // The parsed number is dropped, since only validity matters here. The text is stored as
      // typed, so "+5" stays "+5" and whoever converts it later must accept the plus.
      if (!ParseIntText(value)) return "prefs set: '" + std::string(value) + "' is not an int";
      options.prefsType = engine::Prefs::Type::Int;
    } else if (type == "float") {
      if (!ParseFloatText(value)) return "prefs set: '" + std::string(value) + "' is not a float";
      options.prefsType = engine::Prefs::Type::Float;
    } else if (type == "string") {
      // Any text is a valid string, including an empty one.
      options.prefsType = engine::Prefs::Type::String;
    } else {
      return "prefs set: unknown type '" + std::string(type) + "' (int, float or string)";
    }
    options.mode = Options::PrefsSet;
    options.prefsKey = key;
    options.prefsValue = value;
    return {};
  }
  return "unknown prefs subcommand '" + std::string(sub) + "' (" + usage + ")";
}

}  // namespace

std::optional<int> ParseIntText(std::string_view text) {
  return ParseWhole<int>(text);
}

std::optional<float> ParseFloatText(std::string_view text) {
  std::optional<float> value = ParseWhole<float>(text);
  // from_chars accepts "inf" and "nan" as floats, so they are filtered out here.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<engine::UtcTime> ParseUtcText(std::string_view text) {
  // yyyy/MM/dd HH:mm:ss
  if (text.size() != 19 || text[4] != '/' || text[7] != '/' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  // The length and separators are already checked, so these fixed offsets stay within the text.
  auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // Digits gives no negative values, so only the upper bounds need a test. A leap second written
  // as 60 is refused.
  if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                   std::chrono::day(static_cast<unsigned>(*day))};
  // Catches what two digits alone allow: month 00 or 13, or a day the month lacks, such as
  // February 30.
  if (!date.ok()) return std::nullopt;
  // sys_days counts whole days from the 1970 epoch and the time of day is added on top: one day
  // and one hour after the epoch is 86400 + 3600 = 90000 seconds.
  return std::chrono::sys_days(date) + std::chrono::hours(*hour) + std::chrono::minutes(*minute) +
         std::chrono::seconds(*second);
}

std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    // Compared as unsigned, bytes from 0x80 up are not mistaken for control characters, so UTF-8
    // text passes through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') line += "\\n";
    else if (c == '\r') line += "\\r";
    else if (c == '\t') line += "\\t";
    else if (byte < 0x20 || byte == 0x7F) line += fmt::format("\\x{:02X}", byte);
    else line += c;
  }
  return line;
}

namespace {
// Stops at the first error, so the options in a failed result may be only partly filled in.
ParseResult ParseArguments(int argc, char** argv) {
  ParseResult result;
  Options& options = result.options;
  // With argc 0 there is no program name to skip, and the list is empty.
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);

  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view token = args[i];
    if (token == "prefs") {
      // Options before "prefs" still apply; later tokens are never read as options. Leaving the
      // loop by break keeps the --frames check at the end in force.
      result.error = ParsePrefsArguments({args.begin() + static_cast<long>(i) + 1, args.end()}, options);
      if (!result.error.empty()) return result;
      break;
    }
    // Values are consumed together with their option, so a bare word, an empty token or a lone "-"
    // met here belongs to nothing.
    if (token.size() < 2 || token.front() != '-') {
      result.error = "unexpected argument '" + std::string(token) + "' (see --help)";
      return result;
    }

    std::string_view name = token;
    std::optional<std::string_view> inlineValue;
    // Only the first '=' splits, so "--data=a=b" gives the value "a=b".
    if (size_t eq = token.find('='); eq != std::string_view::npos) {
      name = token.substr(0, eq);
      inlineValue = token.substr(eq + 1);
    }

    if (name == "--help" || name == "-h" || name == "--version" || name == "--headless" || name == "--dev" ||
        name == "--verbose") {
      if (inlineValue) {
        result.error = "option " + std::string(name) + " takes no value";
        return result;
      }
      if (name == "--headless")
        options.headless = true;
      else if (name == "--dev")
        options.dev = true;
      else if (name == "--verbose")
        options.verbose = true;
      else
        options.mode = name == "--version" ? Options::Version : Options::Help;
      continue;
    }

    // This list and the chain of branches below must agree: a name added only here would be
    // accepted with its value and then ignored.
    if (name != "--data" && name != "--seed" && name != "--utc" && name != "--lang" && name != "--script" &&
        name != "--frames" && name != "--window") {
      result.error = "unknown option '" + std::string(name) + "' (see --help)";
      return result;
    }
    std::string_view value;
    if (inlineValue) {
      // An inline value skips the LooksLikeOption test, so "--data=--headless" does name a folder
      // "--headless".
      value = *inlineValue;
    } else if (i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
      // Advancing i consumes the value, so the loop doesn't read it again as an argument.
      value = args[++i];
    } else {
      result.error = "option " + std::string(name) + " needs a value";
      return result;
    }
    // Covers both "--data=" and a separate empty argument.
    if (value.empty()) {
      result.error = "option " + std::string(name) + " needs a value";
      return result;
    }

    const std::string quoted = "'" + std::string(value) + "'";
    if (name == "--data") {
      options.dataDir = value;
      // Tells ResolveDataDir to keep this folder instead of looking up the default.
      options.dataDirSet = true;
    } else if (name == "--seed") {
      options.seed = ParseWhole<uint64_t>(value);
      if (!options.seed) {
        result.error = "bad --seed " + quoted + ": expected a whole number from 0 to 18446744073709551615";
        return result;
      }
    } else if (name == "--utc") {
      options.utc = ParseUtcText(value);
      if (!options.utc) {
        result.error = "bad --utc " + quoted + ": expected a real UTC date and time as \"yyyy/MM/dd HH:mm:ss\"";
        return result;
      }
    } else if (name == "--lang") {
      options.lang = value;
    } else if (name == "--script") {
      options.scriptPath = value;
    } else if (name == "--window") {
      if (!ParseWindowSize(value, options)) {
        result.error = "bad --window " + quoted + ": expected WIDTHxHEIGHT in pixels, e.g. 450x800 (" +
                       std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) + " each)";
        return result;
      }
    } else if (name == "--frames") {
      options.frames = ParseWhole<long>(value);
      // A negative count such as -5 parses as a long, so it needs its own test.
      if (!options.frames || *options.frames < 0) {
        result.error = "bad --frames " + quoted + ": expected a whole number of frames, 0 or more";
        return result;
      }
    }
  }

  // Checked after the loop so that order doesn't matter: "--frames 10 --headless" is accepted.
  if (!options.headless && options.frames) {
    result.error = "--frames needs --headless";
  }
  return result;
}
}  // namespace

// An empty error stays empty through OneLine, so Ok() still reports success.
ParseResult ParseCommandLine(int argc, char** argv) {
  ParseResult result = ParseArguments(argc, argv);
  // The message quotes what was typed; it must stay one line whatever that holds.
  result.error = OneLine(result.error);
  return result;
}

// The text is written by hand: option names, and defaults such as 450x800 from Options, must be
// changed here as well when they change in the code.
std::string HelpText() {
  return "Usage:\n"
         "  ringwarden [--data DIR] [--seed N] [--utc \"yyyy/MM/dd HH:mm:ss\"] [--lang NAME] [--dev] [--verbose]\n"
         "             [--window WxH] [--script FILE|-]\n"
         "      play in a window\n"
         "  ringwarden --headless [same options] [--frames N]\n"
         "      play without a window\n"
         "  ringwarden [--data DIR] prefs dump | prefs get KEY | prefs set KEY int|float|string VALUE\n"
         "      read or write the preference store\n"
         "  ringwarden --help | --version\n"
         "\n"
         "Options:\n"
         "  --data DIR      data folder (prefs.sqlite, analytics.jsonl, debug.log); created when missing;\n"
         "                  default: the per-user preference folder of Quorvik/Ringwarden\n"
         "  --seed N        seed every random draw (same seed, script and clock: the same game)\n"
         "  --utc T         start the UTC clock at T, \"yyyy/MM/dd HH:mm:ss\"; it then advances with the frames\n"
         "  --lang NAME     the device language, e.g. French, instead of the environment's\n"
         "  --dev           developer keys in the window (always on headless):\n"
         "                    Space new battle   R revive           G +10000 gold    Q +40 gems\n"
         "                    A +120 crystals    C +10000 coins     W next world     L previous world\n"
         "                    E last wave        T next wave        Y previous wave  S save everything\n"
         "  --verbose       every log line on standard error (by default only warnings and errors;\n"
         "                  everything always goes to debug.log in the data folder)\n"
         "  --window WxH    the window's starting size in pixels (default 450x800; shrunk to fit the\n"
         "                  screen; resizable)\n"
         "  --headless      no window and no audio device\n"
         "  --script FILE   run the driver script FILE, headless or in the window; '-' reads commands\n"
         "                  from standard input as they arrive\n"
         "  --frames N      run N frames (headless)\n"
         "  --help, -h      show this text\n"
         "  --version       show the version\n"
         "\n"
         "prefs subcommands:\n"
         "  prefs dump                          every key as JSON {\"KEY\": {\"type\": ..., \"value\": ...}}\n"
         "  prefs get KEY                       print the value alone (exit 1 when missing)\n"
         "  prefs set KEY int|float|string VALUE  write one key\n"
         "\n"
         "Script commands (one per line, '#' starts a comment):\n"
         "  frames N | wait S | key K | tap NAME | press NAME | release NAME | click X Y | until FIELD VALUE [S]\n"
         "  clock +S | dump FILE|- | screenshot FILE | expect FIELD VALUE | quit | kill\n"
         "  In the window, tap, press, release and click are real mouse events at the control's window\n"
         "  pixels; click X Y takes window pixels (headless: pixels of the 720x1280 canvas).\n"
         "\n"
         "Environment:\n"
         "  RINGWARDEN_ASSETS=DIR   the asset folder (default: assets beside or above the program)\n"
         "  RINGWARDEN_OFFLINE=1    behave as if there were no network connection\n"
         "  RINGWARDEN_ADS=MODE     simulate advertisement failures: fail-init or fail-load\n"
         "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  SDL's drivers (dummy: no window / no sound)\n"
         "\n"
         "Exit status: 0 done, 1 a script check or command failed, 2 bad command line, script, or content\n"
         "or store the game cannot start with.\n";
}

std::string DefaultDataDir() {
  for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
    const char* value = std::getenv(name);
    // This alters the environment of the whole process and must come before the SDL call below,
    // which reads these variables.
    if (value != nullptr && *value == '\0') unsetenv(name);
  }
  char* path = SDL_GetPrefPath("Quorvik", "Ringwarden");
  if (path == nullptr) return {};
  std::string dir = path;
  // SDL allocated the path, so it is released with SDL_free, after the copy into dir. The loop
  // that follows drops trailing slashes but keeps a lone "/".
  SDL_free(path);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string ResolveDataDir(Options& options) {
  if (!options.dataDirSet) {
    options.dataDir = DefaultDataDir();
    if (options.dataDir.empty())
      return std::string("no data folder: ") + SDL_GetError() + " (give one with --data DIR)";
  }
  // With an error_code the filesystem calls report failure here instead of throwing.
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  // create_directories reports no error for a folder that already exists, so its return value is
  // not used. The second test makes sure that what stands at the path really is a folder.
  if (ec || !std::filesystem::is_directory(options.dataDir, ec))
    return "cannot create the data folder '" + options.dataDir + "': " +
           (ec ? ec.message() : std::string("not a folder"));
  return {};
}

}  // namespace app
