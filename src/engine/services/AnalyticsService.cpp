/*
 * Turns events into JSON lines and appends them to a file, provided a dependency check has first
 * answered Available. LogEvent goes through Record, which checks readiness and builds the line,
 * and then WriteLine, which opens the file when first needed. Readiness and file trouble are
 * tracked apart: an event that meets either is dropped, not kept for later. Setting the folder
 * clears a file failure, while Reset clears everything and cancels checks under way.
 */
#include "engine/services/AnalyticsService.h"

#include <chrono>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

using Status = AnalyticsService::DependencyStatus;

// An engaged app is what marks the service as ready. The file stays open between events, until a
// failure, a new folder or Reset closes it.
struct AnalyticsState {
  std::string folder;
  std::FILE* file = nullptr;
  bool fileFailed = false;  // reported once; not retried until the folder is set again
  bool notReadyReported = false;
  Status answer = Status::Available;
  std::optional<AnalyticsService::App> app;
  // A check posted before a Reset must not answer into the fresh state.
  uint64_t generation = 0;
};

AnalyticsState& State() {
  static AnalyticsState state;
  return state;
}

void CloseFile(AnalyticsState& s) {
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

// Later events stop at fileFailed in WriteLine, so a broken file costs one warning and no repeated
// attempts.
void FileFailed(AnalyticsState& s, const std::string& why) {
  CloseFile(s);
  if (!s.fileFailed) Log::Warning("Analytics: {}; events are not recorded", why);
  s.fileFailed = true;
}

bool WriteLine(const nlohmann::ordered_json& line) {
  AnalyticsState& s = State();
  if (s.fileFailed) return false;
  // A missing folder counts as a file failure too, so a folder set later must go through
  // SetDataFolder, which clears the flag.
  if (s.folder.empty()) {
    FileFailed(s, "no data folder is set");
    return false;
  }
  // Invalid UTF-8 in a name is replaced rather than thrown: an event is never worth a crash.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // dump with -1 puts everything on one line and escapes line breaks inside strings, so this is
  // the only newline and one event stays one line.
  text += '\n';
  if (!s.file) {
    // Append mode keeps the events of earlier runs.
    s.file = std::fopen(AnalyticsService::FilePath().c_str(), "a");
    if (!s.file) {
      FileFailed(s, fmt::format("cannot open {}: {}", AnalyticsService::FilePath(), std::strerror(errno)));
      return false;
    }
  }
  // Kept under the logs' size: past it the file moves to analytics.jsonl.1 and a new one begins.
  if (!AppendCapped(s.file, AnalyticsService::FilePath(), text, Log::FileLimit())) {
    FileFailed(s, fmt::format("cannot write {}: {}", AnalyticsService::FilePath(), std::strerror(errno)));
    return false;
  }
  return true;
}

bool Record(std::string_view name, const std::optional<std::pair<std::string_view, std::string_view>>& parameter) {
  AnalyticsState& s = State();
  // Readiness comes before any file work, so an early event neither opens the file nor marks it as
  // failed.
  if (!s.app) {
    if (!s.notReadyReported) Log::Warning("Analytics: event {} before the service is ready; dropped", name);
    s.notReadyReported = true;
    return false;
  }
  // The ordered type keeps keys as inserted: event, params if there is a parameter, then utc.
  nlohmann::ordered_json line;
  line["event"] = std::string(name);
  if (parameter) line["params"][std::string(parameter->first)] = std::string(parameter->second);
  line["utc"] = AnalyticsService::UtcText();
  return WriteLine(line);
}

}  // namespace

void AnalyticsService::SetDataFolder(const std::string& folder) {
  AnalyticsState& s = State();
  CloseFile(s);
  s.folder = folder;
  s.fileFailed = false;
}

std::string AnalyticsService::FilePath() {
  const AnalyticsState& s = State();
  if (s.folder.empty()) return "";
  return (std::filesystem::path(s.folder) / kFileName).string();
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onResult) {
  AnalyticsState& s = State();
  uint64_t generation = s.generation;
  MainThreadQueue::Post(
      [generation, onResult = std::move(onResult)] {
        AnalyticsState& st = State();
        if (st.generation != generation) return;
        // Read when the check answers, not when it was asked for, so SetDependencyAnswer still
        // affects a check that is waiting.
        Status status = st.answer;
        // Set before the callback, which can therefore log events straight away. A later
        // unavailable answer does not take readiness back.
        if (status == Status::Available && !st.app) st.app = App{"[DEFAULT]"};
        if (onResult) onResult(status);
      },
      kDependencyCheckFrames);
}

void AnalyticsService::SetDependencyAnswer(DependencyStatus status) {
  State().answer = status;
}

const AnalyticsService::App* AnalyticsService::DefaultInstance() {
  AnalyticsState& s = State();
  // Points into the shared state, so the pointer must not be used after Reset.
  return s.app ? &*s.app : nullptr;
}

bool AnalyticsService::LogEvent(std::string_view name) {
  return Record(name, std::nullopt);
}

bool AnalyticsService::LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) {
  return Record(name, std::make_pair(parameterName, parameterValue));
}

const char* AnalyticsService::StatusName(DependencyStatus status) {
  switch (status) {
    case Status::Available: return "Available";
    case Status::UnavailableDisabled: return "UnavailableDisabled";
    case Status::UnavailableInvalid: return "UnavailableInvalid";
    case Status::UnavailableMissing: return "UnavailableMissing";
    case Status::UnavailablePermission: return "UnavailablePermission";
    case Status::UnavailableUpdating: return "UnavailableUpdating";
    case Status::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

std::string AnalyticsService::UtcText() {
  using namespace std::chrono;
  sys_seconds t = floor<seconds>(Clock::UtcNow());
  // Splits the time into whole days and the rest: 90061 seconds after the 1970 epoch is day 1 plus
  // 3661 seconds, giving 1970/01/02 01:01:01.
  sys_days day = floor<days>(t);
  year_month_day ymd{day};
  hh_mm_ss hms{t - day};
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hms.hours().count(),
                     hms.minutes().count(), hms.seconds().count());
}

void AnalyticsService::Reset() {
  AnalyticsState& s = State();
  CloseFile(s);
  s.folder.clear();
  s.fileFailed = false;
  s.notReadyReported = false;
  s.answer = Status::Available;
  s.app.reset();
  // Raised, not zeroed, so a check posted earlier finds a different number and returns without
  // calling its callback.
  ++s.generation;
}

}  // namespace engine
