#include "game/ui/quests/AchievementRewardCellController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/NumberFormat.h"
#include "game/ui/framework/UiKit.h"

void AchievementRewardCellController::createMe(ACHIEVEMENT_REWARD_TYPE type, const std::string& iconSprite, int amount) {
  if (rewardIcon) {
    // A reward with no picture (NONE) still shows its amount, beside a neutral disc.
    const bool drawn = UiKit::HasSprite(iconSprite);
    rewardIcon->sprite = drawn ? iconSprite : "";
    rewardIcon->color = drawn ? engine::Color::White() : UiKit::kGrey;
  }
  if (rewardAmountTxt) rewardAmountTxt->text = NumberFormat::Amount(amount);
  (void)type;
}
