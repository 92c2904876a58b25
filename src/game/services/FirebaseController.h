#pragma once
// Brings the analytics service up and holds the analytics gate: an event is logged only while the
// gate is open, and the gate opens once, when the service's dependency check answers "available".
// An event raised while the gate is closed is dropped, except the ones that must not be lost, which
// wait for the gate through LogEventWhenReady.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/services/AnalyticsService.h"

class FirebaseController : public engine::Component {
 public:
  static inline FirebaseController* instance = nullptr;

  // The analytics service's default application object; null until the gate opens.
  const engine::AnalyticsService::App* app = nullptr;

  bool isAnalyticsInitialized() const { return _isAnalyticsInitialized; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Whether instance exists and its gate is open.
  static bool IsGateOpen();
  // Logs through the gate; returns whether the event was logged (false: dropped).
  static bool LogEvent(const std::string& name);
  static bool LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
  // Run on the caller's component: waits until the gate opens, logs the event, then calls after.
  static engine::Routine LogEventWhenReady(std::string name, std::function<void()> after = {});

 private:
  void OnDependencyResult(engine::AnalyticsService::DependencyStatus status);

  bool _isAnalyticsInitialized = false;
  // Lets a dependency answer that arrives after this component is gone fall on the floor.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
