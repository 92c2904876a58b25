#pragma once
// One of the five chests on the daily star bar. Idle while the day's stars are below its target,
// claimable once they reach it, opened once it was paid today; exactly one of the three looks is
// shown. A tap opens a claimable chest and otherwise shows what the chest holds.

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class DailyQuestsPopUpController;

class DailyQuestsChestButtonController : public engine::Component {
 public:
  int chestNum = 0;  // 0 to 4
  engine::GameObject* chestIdleStateObject = nullptr;
  engine::GameObject* chestCompletedStateObject = nullptr;
  engine::GameObject* chestOpenStateObject = nullptr;
  engine::GameObject* chestInfoBubbleObject = nullptr;
  engine::Text* goldRewardTxt = nullptr;
  engine::Text* gemRewardTxt = nullptr;
  engine::Text* crystalRewardTxt = nullptr;
  engine::Text* targetStarsTxt = nullptr;  // the stars it needs, under it
  engine::Text* chestNeedsTxt = nullptr;   // the same in words, in the bubble
  DailyQuestsPopUpController* popUp = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void UpdateChestState();
  void showChestInfoBubble();
  void hideChestInfoBubble();
  // Pays a claimable chest once; does nothing for an idle or opened one.
  void openChest();
  // The button: opens a claimable chest, otherwise toggles the bubble.
  void OnClick();

 private:
  void Pulse(bool on);
  engine::TweenPtr pulse;
};
