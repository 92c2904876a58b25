// The driver's script: any text parses into commands or stops at one error line that names the
// line, and no accepted command carries a value the driver could not act on.
#include <cmath>
#include <sstream>

#include "FuzzSupport.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::istringstream in{std::string(fuzz::AsText(data, size))};
  app::Script script = app::ParseScript(in);
  if (!script.Ok()) {
    FUZZ_CHECK(script.error.rfind("script line ", 0) == 0, "a script error does not name its line");
    FUZZ_CHECK(script.error.find('\n') == std::string::npos, "a script error is more than one line");
  }
  for (const app::ScriptCommand& command : script.commands) {
    FUZZ_CHECK(command.line >= 1, "a command has no line number");
    FUZZ_CHECK(command.count >= 0, "a negative frame count was accepted");
    FUZZ_CHECK(std::isfinite(command.seconds) && command.seconds >= 0, "a negative or endless time was accepted");
    FUZZ_CHECK(std::isfinite(command.x) && std::isfinite(command.y) && command.x >= 0 && command.y >= 0,
               "a click outside the canvas was accepted");
  }
  return 0;
}
