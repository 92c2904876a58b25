#pragma once
// One row of the achievement list: the achievement's icon, its goal for the current tier, the
// progress on a bar, the tier's rewards and the claim button, which opens the collect pop-up.
// Finished achievements say so and offer nothing. The row keeps the id and looks the record up.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
class AchievementItemModel;
class AchievementsPopUpController;
class AchievementRewardCellController;

class AchievementCellController : public engine::Component {
 public:
  static constexpr float kBarTweenSeconds = 1.0f;

  engine::Image* achievementIcon = nullptr;
  engine::Text* achievementDescriptionTxt = nullptr;
  engine::Text* tierTxt = nullptr;
  engine::Text* progressTxt = nullptr;
  engine::Slider* progressBar = nullptr;
  engine::Image* progressBarFill = nullptr;
  engine::GameObject* rewardsHolder = nullptr;
  engine::Text* rewardsTxt = nullptr;
  engine::Button* claimButton = nullptr;
  engine::Image* claimButtonImage = nullptr;
  engine::GameObject* doneMark = nullptr;
  std::string rewardCellTemplate = "Prefabs/AchievementRewardCell_Prefab";
  std::string availableToClaimSprite = "Sprites/UI/Button_Green";
  std::string notReadySprite = "Sprites/UI/Button_Grey";
  std::string progressBarFillNormal = "Sprites/UI/BarFill_Gold";
  std::string progressBarFillFinished = "Sprites/UI/BarFill_Green";
  float rewardCellWidth = 150, rewardCellGap = 8;

  std::string achievementID;
  AchievementsPopUpController* achPopUpController = nullptr;
  std::vector<AchievementRewardCellController*> rewardCells;

  void createMe(const AchievementItemModel& achievement, AchievementsPopUpController* popUp);
  void refreshMe();
  // The claim button: the collect pop-up for this achievement's tier.
  void ClaimAchievement();

 private:
  void Show(const AchievementItemModel& achievement);
  void ClearRewardCells();
};
