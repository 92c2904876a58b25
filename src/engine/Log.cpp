#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Large enough for any test's diagnostics, small enough that a long session does not grow it.
constexpr size_t kRecentLimit = 64 * 1024;

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool echo = true;
  bool verbose = false;
  std::string recent;
};

// Function-local so that code logging during static initialisation finds it constructed.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(Log::Level level) {
  switch (level) {
    case Log::Level::Info: return "info";
    case Log::Level::Warning: return "warning";
    case Log::Level::Error: return "error";
  }
  return "info";
}

void TrimRecent(std::string& recent) {
  if (recent.size() <= kRecentLimit) return;
  // Drop whole lines from the front so the tail always starts at a line.
  size_t cut = recent.size() - kRecentLimit;
  size_t newline = recent.find('\n', cut);
  recent.erase(0, newline == std::string::npos ? recent.size() : newline + 1);
}

}  // namespace

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return;
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file && s.echo) std::fprintf(stderr, "[error] Log: cannot open %s for appending\n", path.c_str());
}

void Log::SetEchoToStderr(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Log::SetVerbose(bool verbose) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.verbose = verbose;
}

void Log::Write(Level level, std::string_view message) {
  std::string line;
  line.reserve(message.size() + 12);
  line += '[';
  line += LevelName(level);
  line += "] ";
  line += message;
  line += '\n';

  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo && (s.verbose || level != Level::Info)) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  if (s.file) {
    // Flushed per line: a killed process loses nothing already written.
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fflush(s.file);
  }
  s.recent += line;
  TrimRecent(s.recent);
}

const std::string& Log::Recent() {
  return State().recent;
}

void Log::ClearRecent() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.recent.clear();
}

}  // namespace engine
