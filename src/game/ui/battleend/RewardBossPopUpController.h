#pragma once
// The pop-up after a boss falls: it offers five times the last wave's gold and coins for a rewarded
// ad and closes itself after a countdown of real seconds (its close button appears part way). While
// it is open the next wave waits (GameManager::bossPopUpRewardIsShown). The countdown holds while
// an ad is on screen, so the offer being watched for cannot close under it.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine
class GameView;

class RewardBossPopUpController : public engine::Component {
 public:
  // Scene-set.
  engine::GameObject* closeButton = nullptr;
  engine::Text* timerTxt = nullptr;
  engine::Animator* m_Animator = nullptr;  // bool "Hide"
  int secondsBeforeClose = 10;
  int secondsBeforeCloseButton = 5;
  GameView* gameView = nullptr;  // the battle screen, which asks for the ad and pays its reward
  engine::Text* goldRewardTxt = nullptr;  // what the ad pays, shown on the offer
  engine::Text* coinRewardTxt = nullptr;

  // Set by code.
  int secondsPassed = 0;

  void Update() override;
  void showPopUp();
  void watchAd();
  void hidePopUp();
  bool IsShown() const;

 private:
  engine::Routine Countdown();
  void RefreshTimer();
  void RefreshReward();

  engine::RoutineHandle countdown;
};
