#pragma once
// The extra-gold offer: a completed advertisement (BONUS_GOLD) starts the 25-minute period in which
// every battle's gold earns 10 % more. While it runs the pop-up shows the time left instead of the
// advertisement button. Opened over a battle it holds the battle until closed.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class BattleBonusGoldPopUpController : public engine::Component {
 public:
  static inline BattleBonusGoldPopUpController* instance = nullptr;

  // Scene-set.
  engine::Text* watchAdInfoTxt = nullptr;
  engine::Text* boostedGoldInfoTxt = nullptr;
  engine::Text* boostedGoldTimerTxt = nullptr;
  engine::GameObject* watchAdBtnHolder = nullptr;
  engine::GameObject* boostedHolder = nullptr;  // the running period's info and timer

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void Update() override;

  void watchAdClicked();
  // The advertisement's reward: the period starts (again) now.
  void ActivateBonusGold();
  void closePopUp();

 private:
  void Refresh();
};
