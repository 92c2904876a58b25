#pragma once
// The revive screen, offered once per battle when the turret falls and revives are left: for 11
// seconds the player may revive by watching an ad or for 5 gems, or give up; when the time runs out
// the result screen opens. A revive uses one of the revives the battle screen counts, restores the
// turret and lets the waves go on where they were. The countdown holds while an ad is on screen,
// so a revive being watched for cannot run out under it.
//
// Shown and hidden by activating and deactivating its object.

#include "game/ui/framework/BaseView.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class ResultView;

class RetriveView : public BaseView {
 public:
  static constexpr float kSecondsToDecide = 11;
  static constexpr int kGemPrice = 5;

  // Scene-set.
  ResultView* resultView = nullptr;  // shown when the player lets the revive go
  engine::GameObject* gemBtn = nullptr;
  engine::GameObject* rewardBtn = nullptr;
  engine::Text* timerTxt = nullptr;
  engine::Text* deadTxt = nullptr;
  engine::Text* notifyTxt = nullptr;
  engine::Text* continueTxt = nullptr;
  engine::Text* continueBtnTxt = nullptr;
  engine::Text* gemPriceTxt = nullptr;    // the gem button's price, red while the player has too few
  engine::Text* remainRetriveTxt = nullptr;  // revives left
  engine::GameObject* watchAdIcon = nullptr;
  engine::Image* timerRing = nullptr;  // drains with the countdown

  // Set by code.
  float timeSinceEnabled = 0;

  void OnEnable() override;
  void Update() override;
  void InitView() override;
  void SetLangText() override;
  void ShowView() override;
  void HideView() override;

  void RetriveByRewardVideo();
  void RetriveByRewardVideoCB();
  void RetriveByGems();
  // The close button and the timeout: gives up and opens the result screen.
  void Exit();

  bool IsOpen() const;

 private:
  void Revive();
  void RefreshTexts();
};
