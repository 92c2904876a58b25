#pragma once
// One reward of an achievement's current tier in its row: the currency's icon and the amount.

#include "engine/scene/Component.h"
#include "game/quests/AchievementItemModel.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class AchievementRewardCellController : public engine::Component {
 public:
  engine::Image* rewardIcon = nullptr;
  engine::Text* rewardAmountTxt = nullptr;

  void createMe(ACHIEVEMENT_REWARD_TYPE type, const std::string& iconSprite, int amount);
};
