#pragma once
// The badge on the Factory tab that tells the player something there is affordable: a permanent
// level of a listed line or the next tier of a watched tab. Checked once a second while the home
// screen's tab bar is shown, once the game has finished loading.

#include <vector>

#include "engine/scene/Component.h"
#include "game/upgrades/UpgradeItemModel.h"

namespace engine {
class GameObject;
}

class CheckFactoryNotificationController : public engine::Component {
 public:
  static constexpr float kCheckInterval = 1;  // seconds between checks

  // Scene-set: the badge (a child, so this component keeps running while the badge is hidden) and
  // the tabs whose rows and tiers it watches.
  engine::GameObject* notificationObj = nullptr;
  std::vector<UpgradeItemModel::TYPE> typeOfUpgradesToCheck;
  float timePassed = 0;

  void Update() override;
  // Whether a watched purchase is possible right now.
  bool SomethingAffordable() const;
};
