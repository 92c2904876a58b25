#pragma once
// The marker on the store tab: on exactly while the free gems are ready. It follows the stored
// start of the wait, read again once a second of real time and whenever the store starts a new
// wait, and only on the home screen: during a battle it keeps its last state.

#include "engine/Clock.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class StoreButtonNotificationController : public engine::Component {
 public:
  engine::GameObject* notification = nullptr;
  engine::UtcTime lastTimeGemRewardStarted{};
  double refreshTimerTimePassed = -1e9;  // real seconds of the last re-read

  // A first launch starts the first wait now.
  void Start() override;
  void Update() override;

 private:
  void ReadStart();
  int seenVersion = -1;
};
