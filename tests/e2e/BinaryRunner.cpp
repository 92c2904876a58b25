/*
 * Builds a shell command for the game binary, runs it to its end and hands back its exit status
 * and captured output. Script and PrefsGet both go through Run, which blocks and reuses one set of
 * capture files per test process, so calls must not overlap.
 */
#include "BinaryRunner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  // A single quote cannot be escaped inside single quotes, so it closes, escapes and reopens them:
  // it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
}  // namespace

std::string BinaryRunner::FreshDataDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Needs a running test, whose name it uses. A second call in the same test gives the same path
  // and wipes what the first run left.
  fs::path dir = fs::path(::testing::TempDir()) /
                 ("rw-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

BinaryResult BinaryRunner::Run(const std::vector<std::string>& args, const std::string& input) {
  fs::path tmp = fs::path(::testing::TempDir()) / ("rw-run-" + std::to_string(getpid()));
  fs::create_directories(tmp);
  fs::path in = tmp / "stdin.txt", out = tmp / "stdout.txt", err = tmp / "stderr.txt";
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // command starts.
  std::ofstream(in, std::ios::binary) << input;
  std::string cmd = Quote(RINGWARDEN_BINARY);
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " <" + Quote(in.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
  int status = std::system(cmd.c_str());
  BinaryResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

BinaryResult BinaryRunner::Script(const std::string& dataDir, const std::string& script,
                                  const std::vector<std::string>& extraArgs) {
  fs::path file = fs::path(dataDir) / "script.txt";
  std::ofstream(file, std::ios::binary) << script;
  std::vector<std::string> args{"--headless", "--data", dataDir, "--script", file.string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  return Run(args);
}

std::string BinaryRunner::PrefsGet(const std::string& dataDir, const std::string& key) {
  BinaryResult r = Run({"--data", dataDir, "prefs", "get", key});
  std::string v = r.out;
  while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
  // Any failed run gives this marker, which keeps it apart from a stored empty value.
  return r.exitCode == 0 ? v : "<missing>";
}
