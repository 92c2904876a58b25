/*
 * Checks the analytics service's dependencies and lets events through only after a good answer.
 * Awake claims instance, Start asks for the check, and OnDependencyResult opens the gate that the
 * static logging methods test through instance.
 */
#include "game/services/FirebaseController.h"

#include <utility>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void FirebaseController::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  // The game has one scene, so living across scene loads needs nothing more.
  instance = this;
}

void FirebaseController::Start() {
  if (instance != this) return;  // a duplicate waiting for its destruction
  std::weak_ptr<bool> token = alive;
  engine::AnalyticsService::CheckAndFixDependenciesAsync([this, token](engine::AnalyticsService::DependencyStatus status) {
    if (token.lock()) OnDependencyResult(status);
  });
}

void FirebaseController::OnDestroy() {
  alive.reset();
  if (instance == this) instance = nullptr;
}

void FirebaseController::OnDependencyResult(engine::AnalyticsService::DependencyStatus status) {
  if (status == engine::AnalyticsService::DependencyStatus::Available) {
    app = engine::AnalyticsService::DefaultInstance();
    // A null application object keeps the gate closed even when the dependencies are available.
    _isAnalyticsInitialized = app != nullptr;
    engine::Log::Info("Analytics: ready");
  } else {
    // The gate stays closed for the rest of the run.
    engine::Log::Error("Analytics: could not resolve all dependencies: {}", engine::AnalyticsService::StatusName(status));
  }
}

bool FirebaseController::IsGateOpen() {
  return instance && instance->isAnalyticsInitialized();
}

bool FirebaseController::LogEvent(const std::string& name) {
  // A closed gate ends the expression early, so the service is not called before it is ready.
  return IsGateOpen() && engine::AnalyticsService::LogEvent(name);
}

bool FirebaseController::LogEvent(const std::string& name, const std::string& parameterName,
                                  const std::string& parameterValue) {
  return IsGateOpen() && engine::AnalyticsService::LogEvent(name, parameterName, parameterValue);
}

// The name is taken by value because the routine may outlive the caller's string. The wait looks
// at instance anew each time, so a controller created later can still open the gate. after runs
// whatever LogEvent returns.
engine::Routine FirebaseController::LogEventWhenReady(std::string name, std::function<void()> after) {
  if (!IsGateOpen()) co_await engine::WaitUntil([] { return IsGateOpen(); });
  LogEvent(name);
  if (after) after();
}
