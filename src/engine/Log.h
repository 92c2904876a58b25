#pragma once
// The debug log: every diagnostic of the engine and the game goes here. Every line goes to the
// data folder's debug.log once it is known; standard error shows warnings and errors only, unless
// verbose, so a player's terminal is not filled with routine notes. Messages are formatted with
// {fmt}; each becomes one line "[level] message", flushed at once. Write may be called from any
// thread (audio callbacks log).

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

class Log {
 public:
  enum class Level { Info, Warning, Error };

  // Appends to path from now on (the file is opened in append mode). An empty path stops the file.
  static void SetFile(const std::string& path);
  // Silences stderr (tests keep the file and the in-memory tail).
  static void SetEchoToStderr(bool echo);
  // Verbose: info lines reach stderr too. Off by default.
  static void SetVerbose(bool verbose);
  static void Write(Level level, std::string_view message);

  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // The most recent messages, as written lines (the last 64 KiB, cut at a line start), for tests that
  // check a diagnostic was written. Not synchronised: read it while no other thread logs.
  static const std::string& Recent();
  static void ClearRecent();
};

}  // namespace engine
