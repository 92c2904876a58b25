#pragma once
// The store: five free gems for a rewarded advertisement watched to the end, then a wait of 4 hours
// in wall-clock time shown as a countdown (it runs on while the game is closed), and the lucky chest
// for 20 gems, which opens the reward pop-up. It is a tab of the home screen and also opens over a
// battle, which it holds while open (and resumes only what it held), with a close button.

#include "engine/Clock.h"
#include "game/ui/framework/BaseView.h"

namespace engine {
class GameObject;
class RectMask;
class RectTransform;
class Text;
}  // namespace engine

class StoreView : public BaseView {
 public:
  static constexpr int kFreeGems = 5;
  static constexpr int kLuckyChestPrice = 20;

  // Scene-set.
  engine::GameObject* moreGemBtn = nullptr;
  engine::Text* retriveTimerTxt = nullptr;  // its parent shows while the wait runs
  engine::GameObject* freeGemsNotification = nullptr;
  engine::Text* freeGemsTxt = nullptr;
  engine::Text* gemsTxt = nullptr;
  engine::Text* getTxt = nullptr;
  engine::Text* luckyChestTxt = nullptr;
  engine::GameObject* closeBtn = nullptr;
  engine::GameObject* settingsButton = nullptr;  // the home screens' settings button
  engine::RectTransform* scrollContent = nullptr;
  engine::RectMask* scrollContentRectMask = nullptr;
  float homeBottomRoom = 130;  // the tab bar covers the bottom at home

  // Set by code.
  float timer = 0;  // seconds of the wait left, as shown
  float remainTimer = 0;
  bool activeTimer = false;
  engine::UtcTime lastTimeGemRewardStarted{};  // the smallest date-time until read

  void Start() override;
  void Update() override;
  void InitView() override;
  void SetLangText() override;
  void ShowView() override;
  void HideView() override;

  void GetFreeGems();
  // The advertisement's reward: pays once per wait, however often it arrives.
  void GetFreeGemsCB();
  void OpenChest();
  // Stores the start of the wait (the game's save-all); nothing when it was never set.
  void SaveTimer();
  void closeClicked();

  bool FreeGemsReady() const { return !activeTimer; }

 private:
  // Reads the start again (nothing stored: a wait that starts now) and shows the wait or the button.
  void LoadStart();
  void ActiveTimer();
  void DisableTimer();
  void ShowRemaining(double seconds);
  bool pausedBattle = false;
};
