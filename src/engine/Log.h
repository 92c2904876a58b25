#pragma once
// The debug log: every diagnostic of the engine and the game goes here. Every line goes to the
// data folder's debug.log once it is known; standard error shows warnings and errors only, unless
// verbose, so a player's terminal is not filled with routine notes. Messages are formatted with
// {fmt}; each becomes one line "[level] message", flushed at once, cut at kLineLimit bytes. Write
// may be called from any thread (audio callbacks log). The file is kept under FileLimit(): past it
// the file moves to debug.log.1 (replacing the older one) and a fresh one begins.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  // A message longer than this is cut (at a character) and says how much was left out.
  static constexpr size_t kLineLimit = 4096;
  // What a line quotes of a stored or authored value; a damaged one may be megabytes long.
  static constexpr size_t kQuoteLimit = 200;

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

  // The largest size the data folder's logs (this one and the analytics log) grow to before they
  // are rotated; 5 MB unless set (tests set a small one).
  static void SetFileLimit(uint64_t bytes);
  static uint64_t FileLimit();
  // text for quoting in a message: whole when short, else its first limit bytes (never splitting a
  // character) and how many more there were.
  static std::string Quote(std::string_view text, size_t limit = kQuoteLimit);

  // The most recent messages, as written lines (the last 64 KiB, cut at a line start), for tests that
  // check a diagnostic was written. Not synchronised: read it while no other thread logs.
  static const std::string& Recent();
  static void ClearRecent();
};

// Appends text to the file at path and flushes it, opening file (append mode) when it is null.
// When the file would pass limit bytes it is closed, moved to path + ".1" (replacing the older one)
// and begun afresh, so the two together stay under about twice the limit. False when the file
// cannot be opened or written.
bool AppendCapped(std::FILE*& file, const std::string& path, std::string_view text, uint64_t limit);

}  // namespace engine
