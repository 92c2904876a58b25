#pragma once
// The quests pop-up of the home screen: two tabs, today's daily quests and the achievements. It
// opens on the daily quests (on the achievements while the tutorial explains them) and closes
// without changing anything.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class QuestsPopUpController : public engine::Component {
 public:
  enum class Tab { DailyQuests, Achievements };

  // The two looks of each tab button: exactly one of each pair is shown.
  engine::GameObject* dailyQuestsActiveTabBtn = nullptr;
  engine::GameObject* dailyQuestsInActiveTabBtn = nullptr;
  engine::GameObject* achievementsActiveTabBtn = nullptr;
  engine::GameObject* achievementsInActiveTabBtn = nullptr;
  // The two contents.
  engine::GameObject* dailyQuestsHolder = nullptr;
  engine::GameObject* achievementHolder = nullptr;

  Tab currentTab = Tab::DailyQuests;

  void OnEnable() override;
  void OnClickDailyQuestsTab();
  void OnClickAchievementsTab();
  void OnClickClose();

 private:
  void ShowTab(Tab tab);
};
