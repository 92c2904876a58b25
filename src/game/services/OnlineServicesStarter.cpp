/*
 * Asks the engine to start its online services and goes on without waiting for the answer.
 */
#include "game/services/OnlineServicesStarter.h"

#include <utility>

#include "engine/Log.h"
#include "engine/services/OnlineServices.h"

void OnlineServicesStarter::Start() {
  engine::OnlineServices::InitializationOptions options;
  options.SetEnvironmentName(environment);
  // The callback captures nothing, so it may arrive after this component is gone.
  engine::OnlineServices::InitializeAsync(std::move(options), [](bool ok, const std::string& error) {
    if (!ok) engine::Log::Info("Online services not started ({}); continuing without them", error);
  });
}
