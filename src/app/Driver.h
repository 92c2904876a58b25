#pragma once
// The driver: runs script commands against the running game, headless or in the window. Exit statuses: 0 after quit
// (or the implicit quit at the end), 1 when a command fails (expect mismatch, until timeout, tap on
// nothing, a file that cannot be written), 2 for a bad script line.
//
// Real time is frames: every frame is 1/60 s, whatever the game's time scale. When the player
// closes the window during a script, the game has quit (and saved) and the script ends with 0.
// "dump -" writes the state as one line of JSON and flushes it; "dump FILE" writes it indented.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DriverTarget.h"
#include "app/Script.h"

namespace app {

class Driver {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // output receives "dump -"; errors the failure messages.
  Driver(DriverTarget& game, std::ostream& output, std::ostream& errors);

  // Runs one command. Returns the exit status when the command ends the run (quit: 0, a failure:
  // 1), nothing when the script goes on. kill ends the process at once with status 0: no saving,
  // no destructors, the store left as a crash would leave it.
  std::optional<int> Execute(const ScriptCommand& command);
  // The implicit quit at the end of a script.
  int Finish();

 private:
  std::optional<int> Failed(const ScriptCommand& command, const std::string& message);
  std::optional<int> Until(const ScriptCommand& command);
  std::optional<int> Dump(const ScriptCommand& command);
  // One frame; false when the window was closed during it.
  bool Step();

  DriverTarget& target;
  std::ostream& out;
  std::ostream& err;
};

// A checked script from start to end (or its first quit or failure).
int RunScript(DriverTarget& target, const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err);
// Reads and runs one line at a time, each as soon as it arrives, so that another program can drive
// the game through a pipe. A bad line ends the run with 2 when it is reached; end of input quits.
int RunScriptInteractive(DriverTarget& target, std::istream& in, std::ostream& out, std::ostream& err);
// What --script PATH asks for: "-" runs standard input interactively; a file is read and checked
// whole before its first command runs (an unreadable file or bad line: 2, nothing run).
int RunScriptSource(DriverTarget& target, const std::string& path, std::ostream& out, std::ostream& err);

// The state-dump field at a dotted path ("turret.hp", "views.HomeView", "bestWaves.0"), or null.
const nlohmann::json* FindField(const nlohmann::json& dump, std::string_view path);
// VALUE compared as JSON: a number numerically (7 equals 7.0, floats within 1e-6 relative), true
// and false as booleans, a quoted "text" as that text, anything else as text: against a string
// field's text, or a null, array or object field's compact JSON. A missing field equals nothing.
bool FieldEquals(const nlohmann::json* field, std::string_view value);
// The field as messages show it: a string's text, other values as JSON, "missing" for none.
std::string FieldText(const nlohmann::json* field);

}  // namespace app
