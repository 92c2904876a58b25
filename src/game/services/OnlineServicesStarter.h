#pragma once
// Starts the engine's online services for the configured environment when the game starts. The game
// does not depend on them: a failed start is noted in the debug log and otherwise ignored.

#include <string>

#include "engine/scene/Component.h"

class OnlineServicesStarter : public engine::Component {
 public:
  std::string environment = "production";

  void Start() override;
};
