#pragma once
// Running the game in a real window under a virtual X server, for end-to-end tests of the front
// door: the command line that starts it, and a run that collects its exit status and output.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryRunner.h"

namespace window_run {

struct WindowSize {
  int width, height;
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The start of every window command: its own virtual screen, large enough that no size here is
// shrunk to fit, and X11 rather than the suite's dummy video driver. Under the sanitizers the X and
// GL client libraries keep allocations until exit that the leak checker would count as ours, so
// leak checking is off for the window's process (every other sanitizer check stays on).
inline const std::string kWindowPrefix =
    "xvfb-run -a -s '-screen 0 1920x1200x24' env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ";

inline std::string WindowCommand(const std::vector<std::string>& args) {
  std::string cmd = kWindowPrefix + Quote(RINGWARDEN_BINARY);
  for (const auto& a : args) cmd += " " + Quote(a);
  return cmd;
}

inline BinaryResult RunInWindow(const std::string& data, const std::vector<std::string>& args) {
  const std::filesystem::path out = std::filesystem::path(data) / "window-stdout.txt", err = std::filesystem::path(data) / "window-stderr.txt";
  const std::string cmd = WindowCommand(args) + " </dev/null >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int status = std::system(cmd.c_str());
  BinaryResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

inline std::string WindowArg(WindowSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// Where an end-to-end script runs: headless, or in the real window at a size.
struct Front {
  const char* name;
  std::optional<WindowSize> window;
};
inline const Front kFronts[] = {{"Headless", std::nullopt}, {"Window450x800", WindowSize{450, 800}},
                                {"Window1280x720", WindowSize{1280, 720}}};

// Runs a script file on a data folder at that front (a window run needs xvfb-run; callers skip
// without it).
inline BinaryResult RunScriptAt(const Front& front, const std::string& data, const std::string& script) {
  if (!front.window) return BinaryRunner::Run({"--headless", "--data", data, "--script", script});
  return RunInWindow(data, {"--data", data, "--window", WindowArg(*front.window), "--script", script});
}

}  // namespace window_run
