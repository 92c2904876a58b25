// The command line: the input's NUL-separated pieces are the arguments. A bad command line is one
// line of message; a good one holds values in range.
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::vector<std::string> pieces{"ringwarden"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      pieces.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  pieces.push_back(current);
  std::vector<char*> argv;
  for (std::string& piece : pieces) argv.push_back(piece.data());
  argv.push_back(nullptr);

  app::ParseResult result = app::ParseCommandLine(static_cast<int>(pieces.size()), argv.data());
  if (!result.Ok()) {
    FUZZ_CHECK(result.error.find('\n') == std::string::npos, "a command-line error is more than one line");
  } else {
    FUZZ_CHECK(result.options.windowWidth > 0 && result.options.windowHeight > 0, "a window without size was accepted");
    FUZZ_CHECK(!result.options.frames || *result.options.frames >= 0, "a negative frame count was accepted");
  }
  app::ParseIntText(current);
  app::ParseFloatText(current);
  app::ParseUtcText(current);
  return 0;
}
