#pragma once
// One row of the daily quest list: the quest's icon and text, its progress towards the target on a
// bar, the stars it gives and the claim button (grey until the target is met, gone once claimed).
// The row keeps the quest's id, not the record: a new day rebuilds the records under it.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
class DailyQuestItemModel;
class DailyQuestsPopUpController;

class DailyQuestCellController : public engine::Component {
 public:
  static constexpr float kBarTweenSeconds = 1.0f;

  engine::Image* dailyQuestIcon = nullptr;
  engine::Text* dailyQuestDescriptionTxt = nullptr;
  engine::Text* progressTxt = nullptr;
  engine::Slider* progressBar = nullptr;
  engine::Image* progressBarFill = nullptr;
  engine::Text* starsRewardTxt = nullptr;
  engine::GameObject* starsRewardIcon = nullptr;
  engine::Button* claimButton = nullptr;
  engine::Image* claimButtonImage = nullptr;
  engine::GameObject* doneMark = nullptr;  // the tick shown in the button's place once claimed
  std::string availableToClaimSprite = "Sprites/UI/Button_Green";
  std::string notReadySprite = "Sprites/UI/Button_Grey";
  std::string progressBarFillNormal = "Sprites/UI/BarFill_Blue";
  std::string progressBarFillFinished = "Sprites/UI/BarFill_Green";

  std::string questID;
  DailyQuestsPopUpController* dailyQuestsPopUpController = nullptr;

  void createMe(const DailyQuestItemModel& dailyQuestItemModel, DailyQuestsPopUpController* popUp);
  void refreshMe();
  // The claim button: the quest's stars once, then every chest and this row redraw.
  void ClaimDailyQuest();

 private:
  void Show(const DailyQuestItemModel& quest);
};
