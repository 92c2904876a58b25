#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

namespace engine {

namespace {

// Large enough for any test's diagnostics, small enough that a long session does not grow it.
constexpr size_t kRecentLimit = 64 * 1024;

constexpr uint64_t kDefaultFileLimit = 5 * 1024 * 1024;
std::atomic<uint64_t> fileLimit{kDefaultFileLimit};

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string path;
  bool fileFailed = false;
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

// The length of the longest prefix of text no longer than limit that ends at a character boundary.
size_t CharacterCut(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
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
  s.path = path;
  s.fileFailed = false;
  if (path.empty()) return;
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) {
    s.fileFailed = true;
    if (s.echo) std::fprintf(stderr, "[error] Log: cannot open %s for appending\n", path.c_str());
  }
}

void Log::SetFileLimit(uint64_t bytes) { fileLimit = bytes; }

uint64_t Log::FileLimit() { return fileLimit; }

std::string Log::Quote(std::string_view text, size_t limit) {
  const size_t cut = CharacterCut(text, limit);
  if (cut == text.size()) return std::string(text);
  return fmt::format("{}... ({} more bytes)", text.substr(0, cut), text.size() - cut);
}

bool AppendCapped(std::FILE*& file, const std::string& path, std::string_view text, uint64_t limit) {
  if (!file) file = std::fopen(path.c_str(), "a");
  if (!file) return false;
  std::fseek(file, 0, SEEK_END);  // an append-mode file's position is only its end after a write
  const long size = std::ftell(file);
  if (size > 0 && static_cast<uint64_t>(size) + text.size() > limit) {
    std::fclose(file);
    std::error_code error;
    std::filesystem::rename(path, path + ".1", error);  // on failure the file is only begun afresh
    file = std::fopen(path.c_str(), error ? "w" : "a");
    if (!file) return false;
  }
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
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
  const size_t cut = CharacterCut(message, kLineLimit);
  line.reserve(cut + 48);
  line += '[';
  line += LevelName(level);
  line += "] ";
  line += message.substr(0, cut);
  if (cut < message.size()) line += fmt::format("... ({} more bytes)", message.size() - cut);
  line += '\n';

  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo && (s.verbose || level != Level::Info)) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  if (!s.path.empty() && !s.fileFailed) {
    // Flushed per line: a killed process loses nothing already written.
    if (!AppendCapped(s.file, s.path, line, fileLimit)) s.fileFailed = true;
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
