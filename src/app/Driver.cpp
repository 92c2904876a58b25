/*
 * Turns parsed script commands into calls on a DriverTarget and reports the outcome as an exit
 * status. A script arrives either whole, as a checked list, or line by line from a stream; both
 * routes feed one Driver, whose Execute returns a status to end the run or nothing to go on. Time
 * passes by running frames on the target, and a target that closes during one ends the script with
 * 0. Conditions on game state look up a dotted path in a JSON dump and compare the field found
 * with the script's text. If no command ends the run, Finish quits the target.
 */
#include "app/Driver.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "engine/Clock.h"

namespace app {

namespace {

constexpr double kRelativeEpsilon = 1e-6;

// Frames that cover the seconds, rounded up; the slack keeps 0.5 s at 30 frames, not 31.
double FramesFor(double seconds) {
  // 0.51 s is 30.6 frames and gives 31; zero or negative seconds give 0. The count stays a double,
  // since a huge wait might not fit an integer type.
  return std::max(0.0, std::ceil(seconds / Driver::kFrameSeconds - 1e-9));
}

// Succeeds only if the whole text is one number: empty text, "12a", a leading space or plus sign,
// and a value out of T's range all give nothing.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(std::string_view text) {
  std::optional<double> value = ParseWhole<double>(text);
  // from_chars also reads "inf" and "nan"; rejecting them here leaves such words to be compared as
  // text.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string Compact(const nlohmann::json& j) {
  // By default dump throws on invalid UTF-8; the replace handler substitutes a replacement
  // character, so output and messages can still be produced.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The value and number parameters are the same script text, raw and already parsed. Unsigned is
// tested first because is_number_integer is also true for unsigned fields, and those above the
// int64_t range must not be read as signed.
bool NumberEquals(const nlohmann::json& field, std::string_view value, double number) {
  // Whole numbers compare exactly: big coin counts are beyond a relative epsilon.
  if (field.is_number_unsigned()) {
    if (auto whole = ParseWhole<uint64_t>(value)) return field.get<uint64_t>() == *whole;
  } else if (field.is_number_integer()) {
    if (auto whole = ParseWhole<int64_t>(value)) return field.get<int64_t>() == *whole;
  }
  // Reached for floating fields, and for whole fields when the text is not a whole number of that
  // type, such as "7.0". The tolerance grows with the larger magnitude: 1000 matches 1000.001 but
  // not 1000.002, and 0 matches only 0.
  const double a = field.get<double>();
  return std::abs(a - number) <= kRelativeEpsilon * std::max(std::abs(a), std::abs(number));
}

}  // namespace

// Only references are kept, so the target and both streams must outlive the driver.
Driver::Driver(DriverTarget& game, std::ostream& output, std::ostream& errors)
    : target(game), out(output), err(errors) {}

std::optional<int> Driver::Failed(const ScriptCommand& command, const std::string& message) {
  err << "script line " << command.line << ": " << message << std::endl;
  return 1;
}

std::optional<int> Driver::Execute(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Frames:
      for (long i = 0; i < command.count; ++i)
        if (!Step()) return 0;
      return std::nullopt;
    case Kind::Wait: {
      const double frames = FramesFor(command.seconds);
      for (long long i = 0; i < frames; ++i)
        if (!Step()) return 0;
      return std::nullopt;
    }
    case Kind::Key:
      // The key counts for the next frame only, so that frame is run here, before another command
      // can intervene.
      target.PressKey(command.name);
      if (!Step()) return 0;
      return std::nullopt;
    case Kind::Tap:
      if (!target.Tap(command.name)) return Failed(command, "tap " + command.name + ": no active object matches");
      // No Step here, but the target may run a frame of its own to deliver the tap, and the window
      // can close during it.
      return target.Closed() ? std::optional<int>(0) : std::nullopt;
    case Kind::Press:
      if (!target.Press(command.name)) return Failed(command, "press " + command.name + ": no active object matches");
      return target.Closed() ? std::optional<int>(0) : std::nullopt;
    case Kind::Release:
      if (!target.Release(command.name))
        return Failed(command, "release " + command.name + ": no active object matches");
      return target.Closed() ? std::optional<int>(0) : std::nullopt;
    case Kind::Click:
      target.Click(command.x, command.y);
      return target.Closed() ? std::optional<int>(0) : std::nullopt;
    case Kind::Until:
      return Until(command);
    case Kind::Clock:
      // Moving the clock by hand means it must stop following the system clock.
      if (!engine::Clock::IsSettable()) engine::Clock::SetUtc(engine::Clock::UtcNow());
      engine::Clock::Advance(command.seconds);
      return std::nullopt;
    case Kind::Dump:
      return Dump(command);
    case Kind::Screenshot:
      if (!target.Screenshot(command.name)) return Failed(command, "screenshot " + command.name + " was not written");
      return std::nullopt;
    case Kind::Expect: {
      // The dump must stay in a local variable: the pointer from FindField points into it.
      const nlohmann::json dump = target.StateField(command.name);
      const nlohmann::json* field = FindField(dump, command.name);
      if (FieldEquals(field, command.value)) return std::nullopt;
      return Failed(command, "expect " + command.name + ": wanted " + command.value + ", got " + FieldText(field));
    }
    case Kind::Quit:
      target.Quit();
      // Returning a status makes the run loops skip Finish, so the driver does not ask for a
      // second quit.
      return 0;
    case Kind::Kill:
      // Output already written is not game state; flush it so the caller sees every dump.
      out.flush();
      err.flush();
      std::_Exit(0);
  }
  return std::nullopt;
}

// Tests before stepping, so a condition that already holds costs no frame, and a limit of 0 s
// still gets one test. With 0.05 s, three frames run and the field is tested four times, the last
// time after the third frame.
std::optional<int> Driver::Until(const ScriptCommand& command) {
  const double maxFrames = FramesFor(command.seconds);
  for (long long frames = 0;; ++frames) {
    const nlohmann::json dump = target.StateField(command.name);
    const nlohmann::json* field = FindField(dump, command.name);
    if (FieldEquals(field, command.value)) return std::nullopt;
    if (frames >= maxFrames) {
      return Failed(command, fmt::format("until {} {}: timed out after {:g} s; {} is {}", command.name, command.value,
                                         command.seconds, command.name, FieldText(field)));
    }
    if (!Step()) return 0;
  }
}

bool Driver::Step() {
  target.RunFrame();
  return !target.Closed();
}

std::optional<int> Driver::Dump(const ScriptCommand& command) {
  const nlohmann::json dump = target.StateDump();
  if (command.name == "-") {
    // One line per dump: a program driving us through a pipe reads whole lines, and waits for
    // this one before it sends the next command.
    out << Compact(dump) << '\n';
    out.flush();
    return std::nullopt;
  }
  std::ofstream file(command.name, std::ios::binary | std::ios::trunc);
  if (file) file << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Closing before the check flushes buffered data, so a write that fails only at that point is
  // reported too.
  file.close();
  if (!file) return Failed(command, "cannot write dump to '" + command.name + "': " + std::strerror(errno));
  return std::nullopt;
}

int Driver::Finish() {
  target.Quit();
  return 0;
}

int RunScript(DriverTarget& target, const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err) {
  Driver driver(target, out, err);
  for (const ScriptCommand& command : commands) {
    if (std::optional<int> status = driver.Execute(command)) return *status;
  }
  return driver.Finish();
}

int RunScriptInteractive(DriverTarget& target, std::istream& in, std::ostream& out, std::ostream& err) {
  Driver driver(target, out, err);
  std::string text;
  for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
    // A byte order mark can only stand at the start of the input, so later lines are left as they
    // are.
    if (lineNumber == 1) StripByteOrderMark(text);
    ScriptLine line = ParseScriptLine(text, lineNumber);
    if (!line.error.empty()) {
      err << line.error << std::endl;
      // Commands from earlier lines have already run by now, and this return does not go through
      // Finish.
      return 2;
    }
    // A line can hold neither an error nor a command; it is skipped but still counted, so later
    // messages name the right line.
    if (!line.command) continue;
    if (std::optional<int> status = driver.Execute(*line.command)) return *status;
  }
  return driver.Finish();
}

int RunScriptSource(DriverTarget& target, const std::string& path, std::ostream& out, std::ostream& err) {
  if (path == "-") return RunScriptInteractive(target, std::cin, out, err);
  Script script = LoadScriptFile(path);
  if (!script.Ok()) {
    err << script.error << std::endl;
    return 2;
  }
  return RunScript(target, script.commands, out, err);
}

// Takes one dot-separated part per round: for "bestWaves.0" it finds the key, then uses "0" as an
// index into that array. The result points into the dump and is valid only while the dump lives
// unchanged.
const nlohmann::json* FindField(const nlohmann::json& dump, std::string_view path) {
  const nlohmann::json* node = &dump;
  while (true) {
    const size_t dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    if (node->is_object()) {
      auto it = node->find(std::string(part));
      if (it == node->end()) return nullptr;
      node = &*it;
    } else if (node->is_array()) {
      // Parsing as size_t turns away "-1" and "1x", and the bounds check comes before the element
      // is touched.
      std::optional<size_t> index = ParseWhole<size_t>(part);
      if (!index || *index >= node->size()) return nullptr;
      node = &(*node)[*index];
    } else {
      return nullptr;
    }
    if (dot == std::string_view::npos) return node;
    path.remove_prefix(dot + 1);
  }
}

bool FieldEquals(const nlohmann::json* field, std::string_view value) {
  if (field == nullptr) return false;
  if (std::optional<double> number = ParseNumber(value)) {
    if (field->is_number()) return NumberEquals(*field, value, *number);
    return field->is_string() && field->get_ref<const std::string&>() == value;
  }
  if (value == "true" || value == "false") {
    if (field->is_boolean()) return field->get<bool>() == (value == "true");
    return field->is_string() && field->get_ref<const std::string&>() == value;
  }
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    // Parsing without exceptions yields a discarded value on bad JSON, which is not a string, so
    // the text falls through to the plain comparison. Quotes force a string match: "7" in quotes
    // never equals the number 7.
    const nlohmann::json quoted = nlohmann::json::parse(value.begin(), value.end(), nullptr, false);
    if (quoted.is_string()) return field->is_string() && *field == quoted;
  }
  if (field->is_string()) return field->get_ref<const std::string&>() == value;
  // Compact JSON has no spaces, so an array of 1 and 2 matches [1,2] but not [1, 2]. Number and
  // boolean fields fall through to false, as plain text cannot equal them.
  if (field->is_null() || field->is_array() || field->is_object()) return Compact(*field) == value;
  return false;
}

std::string FieldText(const nlohmann::json* field) {
  if (field == nullptr) return "missing";
  if (field->is_string()) return field->get<std::string>();
  return Compact(*field);
}

}  // namespace app
