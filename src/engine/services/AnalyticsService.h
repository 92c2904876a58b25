#pragma once
// The analytics service on desktop: events are appended to <data folder>/analytics.jsonl, one JSON
// object per line, flushed at once so a killed game loses nothing already logged:
//   {"event":"BATTLE_STARTED","utc":"2024/05/01 12:00:00"}
//   {"event":"GAME_ENDED","params":{"WORLD_LEVEL_REACHED":"0_12"},"utc":"2024/05/01 12:03:10"}
// "utc" is Clock::UtcNow() as "yyyy/MM/dd HH:mm:ss". Like a phone's analytics library, the service
// must first check its dependencies; the answer comes on the main thread a few frames later
// (MainThreadQueue), and only after an "available" answer are events accepted. A log file that
// cannot be opened or written is reported once in the debug log and events are then dropped; the
// game carries on. Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AnalyticsService {
 public:
  enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableOther,
  };

  // The service's default application object, handed out once the dependencies are available.
  struct App {
    std::string name;
  };

  static constexpr int kDependencyCheckFrames = 3;
  static constexpr const char* kFileName = "analytics.jsonl";

  // Where analytics.jsonl lives; the folder must exist. Empty: no file (events are dropped).
  static void SetDataFolder(const std::string& folder);
  static std::string FilePath();

  // Answers after kDependencyCheckFrames polls of the main-thread queue.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onResult);
  // The answer later checks give (Available unless changed): tests and a developer's offline runs.
  static void SetDependencyAnswer(DependencyStatus status);
  // Null until a check has answered Available.
  static const App* DefaultInstance();

  // Appends one line; returns whether it was written. Before the service is ready, or without a
  // usable file, the event is dropped.
  static bool LogEvent(std::string_view name);
  static bool LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);

  static const char* StatusName(DependencyStatus status);
  // "yyyy/MM/dd HH:mm:ss" of the current UTC clock.
  static std::string UtcText();

  // Closes the file and forgets the folder, the readiness and the answer (tests).
  static void Reset();
};

}  // namespace engine
