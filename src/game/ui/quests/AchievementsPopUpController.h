#pragma once
// The achievements tab of the quests pop-up: a row per achievement in the file's order, each with
// its current tier, progress and rewards. Redraws from the achievements' signal while on screen.

#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class AchievementCellController;
class AchievementsController;
class AchievementsMultiplierPopUpController;

class AchievementsPopUpController : public engine::Component {
 public:
  engine::GameObject* achievementsHolder = nullptr;
  engine::RectTransform* achievementsContent = nullptr;  // sized to the rows (scrolls)
  std::string achievementCellTemplate = "Prefabs/AchievementCell_Prefab";
  AchievementsMultiplierPopUpController* achievementsMultiplierPopUpInst = nullptr;
  float rowHeight = 176, rowGap = 12;

  std::vector<AchievementCellController*> cells;
  std::vector<engine::Connection> links;

  void OnEnable() override;
  void ConnectAchievements(AchievementsController& achievements);
  void RefreshAll();
  // The collect pop-up for one row's tier.
  void OpenMultiplierPopUp(const std::string& achievementID, AchievementCellController* cell);
  AchievementCellController* Cell(const std::string& achievementID) const;

 private:
  void BuildCells();
};
