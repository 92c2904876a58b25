#pragma once
// Runs the game binary as a separate process for end-to-end tests: a fresh data folder per test,
// standard input fed from a string, output and exit status collected.

#include <string>
#include <vector>

struct BinaryResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class BinaryRunner {
 public:
  // A new empty data folder under the test temp folder, named after the running test.
  static std::string FreshDataDir();
  static BinaryResult Run(const std::vector<std::string>& args, const std::string& input = "");
  // Runs a headless script given as text, against the data folder.
  static BinaryResult Script(const std::string& dataDir, const std::string& script,
                             const std::vector<std::string>& extraArgs = {});
  static std::string PrefsGet(const std::string& dataDir, const std::string& key);
};
