/*
 * Turns script text into checked commands, one line at a time, without running anything.
 * ParseScriptLine splits a line into tokens, picks a branch by the first one, checks the arguments
 * and returns a command, an error, or neither for a blank line. ParseScript feeds it a stream's
 * lines and stops at the first error, and LoadScriptFile adds the failures of opening and reading
 * a file. The tokens are offsets into the line, so that arguments of several words can be cut out
 * with their original spacing.
 */
#include "app/Script.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>

namespace app {

namespace {

// A half-open range [begin, end) of offsets into the tokenized line. Offsets rather than copies
// let span recover the exact text between two tokens.
struct Token {
  size_t begin;
  size_t end;
};

// The spelling here is the one commands carry. The "unknown key" message in ParseScriptLine
// repeats this list by hand, so change both together.
constexpr std::array<std::string_view, 12> kKeys = {"Space", "R", "G", "Q", "A", "C", "W", "L", "E", "T", "Y", "S"};

// Beyond any screen; keeps the pixel arithmetic far from overflow.
constexpr double kMaxPixel = 100000;
// Sane ranges: a longer run is a typing slip ("wait 1e308" would never end), and a clock moved
// further would leave the calendar.
constexpr long kMaxFrames = 100'000'000;
// The error texts for wait, until and clock spell these two limits out as 1000000 and 10000000000,
// so a new value here needs new texts there.
constexpr double kMaxRunSeconds = 1e6;
constexpr double kMaxClockSeconds = 1e10;

bool IsSpace(char c) {
  // '\r' too, so that a script saved with Windows line ends reads the same.
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    // A '#' is tested only where a token would start: "tap a#b" gives the tokens "tap" and "a#b",
    // while "tap a #b" gives "tap" and "a".
    if (i >= text.size() || text[i] == '#') break;
    size_t begin = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    tokens.push_back({begin, i});
  }
  return tokens;
}

// Accepts the text only if all of it is a number: "5s" fails because parsing stops before the 's'.
// from_chars also reads "inf" and "nan", hence the isfinite test, and it refuses a leading '+'.
// The sign and the range are left to the caller; click uses this for its pixel positions too.
std::optional<double> ParseSeconds(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Whole numbers only: for "3.5" parsing stops at the point and the end check fails, and a number
// too large for long sets ec. A negative count passes here and is refused by the frames branch.
std::optional<long> ParseCount(std::string_view text) {
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Matches without regard to letter case, so "space" gives "Space". The returned view points into
// kKeys, not into the argument, so it outlives the script line.
std::optional<std::string_view> CanonicalKey(std::string_view key) {
  for (std::string_view k : kKeys) {
    if (k.size() != key.size()) continue;
    bool same = true;
    for (size_t i = 0; i < k.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(key[i]));
    if (same) return k;
  }
  return std::nullopt;
}

}  // namespace

ScriptLine ParseScriptLine(std::string_view text, int lineNumber) {
  ScriptLine result;
  const std::vector<Token> tokens = Tokenize(text);
  // A blank or comment-only line returns with neither command nor error, which ParseScript skips.
  // Past this point word(0) is valid.
  if (tokens.empty()) return result;

  auto word = [&](size_t i) { return text.substr(tokens[i].begin, tokens[i].end - tokens[i].begin); };
  // Tokens first..last joined as written.
  auto span = [&](size_t first, size_t last) {
    return std::string(text.substr(tokens[first].begin, tokens[last].end - tokens[first].begin));
  };
  const std::string_view verb = word(0);
  const size_t argCount = tokens.size() - 1;
  // Stores the message in the captured result and also returns a copy of it, so a branch can write
  // "return fail(...)". needArgs and needRest ignore that copy and return false; their caller then
  // returns result, which already holds the error.
  auto fail = [&](const std::string& why) {
    result.error = "script line " + std::to_string(lineNumber) + ": " + why;
    return result;
  };
  auto needArgs = [&](size_t count, const char* usage) -> bool {
    if (argCount == count) return true;
    fail(std::string(argCount < count ? "missing argument" : "too many arguments") + ", use: " + usage);
    return false;
  };
  // For arguments that run to the end of the line: one word is the minimum and there is no
  // maximum, since NAME and FILE may contain spaces.
  auto needRest = [&](const char* usage) -> bool {
    if (argCount >= 1) return true;
    fail(std::string("missing argument, use: ") + usage);
    return false;
  };

  ScriptCommand command;
  command.line = lineNumber;
  using Kind = ScriptCommand::Kind;

  if (verb == "frames") {
    if (!needArgs(1, "frames N")) return result;
    std::optional<long> count = ParseCount(word(1));
    if (!count || *count < 0 || *count > kMaxFrames)
      return fail("frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", not '" +
                  std::string(word(1)) + "'");
    command.kind = Kind::Frames;
    command.count = *count;
  } else if (verb == "wait") {
    if (!needArgs(1, "wait S")) return result;
    std::optional<double> seconds = ParseSeconds(word(1));
    if (!seconds || *seconds < 0 || *seconds > kMaxRunSeconds)
      return fail("wait needs seconds from 0 to 1000000, not '" + std::string(word(1)) + "'");
    command.kind = Kind::Wait;
    command.seconds = *seconds;
  } else if (verb == "key") {
    if (!needArgs(1, "key K")) return result;
    std::optional<std::string_view> key = CanonicalKey(word(1));
    if (!key) return fail("unknown key '" + std::string(word(1)) + "' (Space R G Q A C W L E T Y S)");
    command.kind = Kind::Key;
    command.name = *key;
  } else if (verb == "tap" || verb == "press" || verb == "release") {
    if (!needRest(verb == "tap" ? "tap NAME" : verb == "press" ? "press NAME" : "release NAME")) return result;
    command.kind = verb == "tap" ? Kind::Tap : verb == "press" ? Kind::Press : Kind::Release;
    command.name = span(1, argCount);
  } else if (verb == "click") {
    if (!needArgs(2, "click X Y")) return result;
    std::optional<double> x = ParseSeconds(word(1)), y = ParseSeconds(word(2));
    if (!x || !y || *x < 0 || *y < 0 || *x > kMaxPixel || *y > kMaxPixel)
      return fail("click needs two pixel positions from 0 to " + std::to_string(static_cast<int>(kMaxPixel)) +
                  ", not '" + std::string(word(1)) + " " + std::string(word(2)) + "'");
    command.kind = Kind::Click;
    command.x = *x;
    command.y = *y;
  } else if (verb == "until") {
    if (argCount < 2) return fail("missing argument, use: until FIELD VALUE [S]");
    command.kind = Kind::Until;
    command.name = word(1);
    command.seconds = kDefaultUntilTimeout;
    size_t valueEnd = argCount;
    // With "until wave 5" argCount is 2, so the 5 can only be the value. With "until utc
    // 1999/01/01 00:00:00 2" argCount is 4: the last token parses as 2 seconds, valueEnd drops to
    // 3, and the value is tokens 2 to 3 joined as written.
    if (argCount >= 3) {
      // A last token that is not a number stays part of the value: "until toast Wave two" waits
      // for "Wave two" with the default timeout.
      if (std::optional<double> timeout = ParseSeconds(word(argCount))) {
        // A number out of range is an error rather than a part of the value, so "until toast Wave
        // -1" is refused.
        if (*timeout < 0 || *timeout > kMaxRunSeconds)
          return fail("until needs a timeout from 0 to 1000000 seconds, not '" + std::string(word(argCount)) + "'");
        command.seconds = *timeout;
        valueEnd = argCount - 1;
      }
    }
    command.value = span(2, valueEnd);
  } else if (verb == "clock") {
    if (!needArgs(1, "clock +S")) return result;
    std::string_view amount = word(1);
    // The '+' has to go because ParseSeconds refuses it. Only one is removed, so "++5" still
    // fails, and a lone "+" is left in place to fail as well.
    if (amount.size() > 1 && amount.front() == '+') amount.remove_prefix(1);
    std::optional<double> seconds = ParseSeconds(amount);
    if (!seconds) return fail("clock needs +S seconds, not '" + std::string(word(1)) + "'");
    if (*seconds < 0) return fail("the clock only moves forward, not by '" + std::string(word(1)) + "'");
    if (*seconds > kMaxClockSeconds) return fail("clock moves at most 10000000000 seconds, not '" + std::string(word(1)) + "'");
    command.kind = Kind::Clock;
    command.seconds = *seconds;
  } else if (verb == "dump") {
    if (!needRest("dump FILE|-")) return result;
    command.kind = Kind::Dump;
    command.name = span(1, argCount);
  } else if (verb == "screenshot") {
    if (!needRest("screenshot FILE")) return result;
    command.kind = Kind::Screenshot;
    command.name = span(1, argCount);
  } else if (verb == "expect") {
    if (argCount < 2) return fail("missing argument, use: expect FIELD VALUE");
    command.kind = Kind::Expect;
    command.name = word(1);
    command.value = span(2, argCount);
  } else if (verb == "quit" || verb == "kill") {
    if (!needArgs(0, verb == "quit" ? "quit" : "kill")) return result;
    command.kind = verb == "quit" ? Kind::Quit : Kind::Kill;
  } else {
    return fail("unknown command '" + std::string(verb) + "'");
  }
  // Only a line that passed its branch's checks gets here, so a result never carries both a
  // command and an error.
  result.command = std::move(command);
  return result;
}

void StripByteOrderMark(std::string& firstLine) {
  // Some editors start a UTF-8 file with a byte-order mark; it is not part of the first command.
  if (firstLine.rfind("\xEF\xBB\xBF", 0) == 0) firstLine.erase(0, 3);
}

// Blank lines count towards the line number, so errors match what an editor shows. On an error the
// commands read before it stay in the script, so check Ok() before using them.
Script ParseScript(std::istream& in) {
  Script script;
  std::string text;
  for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
    if (lineNumber == 1) StripByteOrderMark(text);
    ScriptLine line = ParseScriptLine(text, lineNumber);
    if (!line.error.empty()) {
      script.error = std::move(line.error);
      return script;
    }
    if (line.command) script.commands.push_back(std::move(*line.command));
  }
  return script;
}

Script LoadScriptFile(const std::string& path) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on Linux and fail only when read, so it is caught
  // here with a clear message. If the query itself fails, ec takes the error and the open below
  // reports the problem.
  if (std::filesystem::is_directory(path, ec)) {
    Script script;
    script.error = "cannot read script '" + path + "': it is a folder";
    return script;
  }
  std::ifstream in(path);
  if (!in) {
    Script script;
    script.error = "cannot read script '" + path + "': " + std::strerror(errno);
    return script;
  }
  Script script = ParseScript(in);
  // getline ends the loop the same way at the end of the file and on a read error; bad() tells
  // them apart. The commands are dropped so that a script cut short cannot pass for a complete
  // one.
  if (in.bad()) {
    script.commands.clear();
    script.error = "cannot read script '" + path + "': read error";
  }
  return script;
}

}  // namespace app
