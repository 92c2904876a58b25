#pragma once
// The idle reward's claim pop-up: what the bar pays now, claimed plainly or twice after a
// completed advertisement (HOME_TIMER_REWARD_DOUBLE). Its figures are the bar's, so the doubled
// claim pays exactly twice what was shown.

#include "engine/scene/Component.h"

namespace engine {
class Text;
}
class IdleRewardBar;

class TimeRewardHomeMenuPopUpController : public engine::Component {
 public:
  // Scene-set.
  engine::Text* goldRewardTxt = nullptr;
  engine::Text* gemRewardTxt = nullptr;
  engine::Text* crystalRewardTxt = nullptr;
  IdleRewardBar* bar = nullptr;

  void OnEnable() override;
  void Update() override;
  void claimRewardNormal();
  void claimRewardDouble();
  void closePopUp();

 private:
  void ShowAmounts();
};
