/*
 * Recomputes one badge from the current state of the two controllers when either signals a change,
 * when the component is enabled and once on connecting.
 */
#include "game/ui/quests/AchievementsButtonNotificationController.h"

#include "engine/scene/GameObject.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"

// A null controller is simply not followed. Links are appended, so a second call would make each
// signal refresh twice.
void AchievementsButtonNotificationController::Connect(AchievementsController* achievements, DailyQuestsController* quests) {
  if (achievements) links.push_back(achievements->achievementsChanged.Connect([this] { Refresh(); }));
  if (quests) links.push_back(quests->dailyQuestsChanged.Connect([this] { Refresh(); }));
  Refresh();
}

void AchievementsButtonNotificationController::OnEnable() { Refresh(); }

void AchievementsButtonNotificationController::Refresh() {
  const bool on = ShouldNotify();
  if (notificationIcon && notificationIcon->activeSelf() != on) notificationIcon->SetActive(on);
}

bool AchievementsButtonNotificationController::ShouldNotify() const {
  // Each source is excluded only by the other's type, so Both passes the two tests and either
  // source lights the badge.
  const bool achievements = notificationType != NotificationType::DailyQuests;
  const bool daily = notificationType != NotificationType::Achievements;
  if (achievements && AchievementsController::instance && AchievementsController::instance->HasClaimableAchievement())
    return true;
  return daily && DailyQuestsController::instance && DailyQuestsController::instance->HasClaimableDailyQuestOrChest();
}
