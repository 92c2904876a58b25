#pragma once
// The engine's online services. Initialisation takes an environment name ("production",
// "staging", ...) and completes asynchronously on the main thread a few frames later. The desktop
// build has no back end to reach: it checks the options the way the phone service does (an
// environment name is 1 to 30 characters of lower-case letters, digits, '-' and '_') and records
// the environment it runs in.

#include <functional>
#include <string>
#include <utility>

namespace engine {

class OnlineServices {
 public:
  enum class State { Uninitialized, Initializing, Initialized };

  struct InitializationOptions {
    std::string environmentName;
    InitializationOptions& SetEnvironmentName(std::string name) {
      environmentName = std::move(name);
      return *this;
    }
  };
  // ok, and the reason when not.
  using Completion = std::function<void(bool ok, const std::string& error)>;

  static constexpr int kInitFrames = 2;

  static void InitializeAsync(InitializationOptions options, Completion done);
  static State GetState();
  // The environment of the last successful initialisation.
  static const std::string& Environment();
  static bool IsValidEnvironmentName(const std::string& name);

  // Makes the next initialisations fail with this reason; empty: succeed (tests).
  static void SetFailure(std::string reason);
  static void Reset();
};

}  // namespace engine
