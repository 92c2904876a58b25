#pragma once
// The badge on the home screen's achievements button: shown exactly while something can be
// claimed, an achievement tier that is reached and not finished, a daily quest whose target is met
// and whose stars are not collected, or a chest whose stars are reached and that is not opened.
// It follows the two controllers' signals, so it changes the moment a claim or a report does.

#include <vector>

#include "engine/Signal.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}
class AchievementsController;
class DailyQuestsController;

class AchievementsButtonNotificationController : public engine::Component {
 public:
  enum class NotificationType { Achievements = 0, DailyQuests = 1, Both = 2 };

  NotificationType notificationType = NotificationType::Both;
  engine::GameObject* notificationIcon = nullptr;
  std::vector<engine::Connection> links;

  void OnEnable() override;
  void Connect(AchievementsController* achievements, DailyQuestsController* quests);
  // Switches the badge when its state differs from what should show now.
  void Refresh();
  bool ShouldNotify() const;
};
