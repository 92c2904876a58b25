#pragma once
// The idle reward's bar on the home screen: it fills over four hours of wall-clock time, also while
// the game is closed, and shows what a claim pays now (gold, gems and crystals) and the time left,
// or "FULL". The home view prepares it, opens its claim pop-up and claims through it; it runs while
// home is on screen. The start of the filling is stored under "LastTimeResourcesStarted" at each
// claim and whenever the game saves everything.

#include <optional>

#include "engine/Clock.h"
#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "game/ui/rewards/IdleReward.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

class IdleRewardBar : public engine::Component {
 public:
  // Scene-set.
  engine::Text* rwTimerTxt = nullptr;
  engine::Text* claimTxt = nullptr;
  engine::GameObject* claimHint = nullptr;  // the bubble around claimTxt, shown while it has a text
  engine::Text* goldTxt = nullptr;
  engine::Text* gemsTxt = nullptr;
  engine::Text* crystalsTxt = nullptr;
  engine::Slider* timerSlider = nullptr;
  engine::GameObject* claimPopUp = nullptr;  // closed after a claim

  // Filled at run time.
  bool isFull = false;
  int currentGoldClaim = 0;
  int currentGemsClaim = 0;
  int currentCrystalsClaim = 0;
  float currentClaimTimer = 0;  // seconds filled
  engine::UtcTime lastTimeResourcesStarted{};

  // From the stored start, or now when none is stored (nothing is written then).
  void Prepare();
  void Update() override;
  void SetLangText();
  // Pays what the bar holds now (twice when doubled) and starts it again from empty. A claim of
  // nothing is allowed and restarts the bar too.
  void ClaimHomeTimerReward(bool isDoubled);
  void SaveTimer();

  IdleReward::Amounts CurrentAmounts() const { return {currentGoldClaim, currentGemsClaim, currentCrystalsClaim}; }
  // 0..1 as the clock stands now (also while home is hidden and the bar does not run).
  float Fill() const;
  bool IsPrepared() const { return prepared; }

 private:
  void Refresh(engine::UtcTime now);
  void ShowAmounts();
  void ShowFull(bool full);

  bool prepared = false;
  // The gold offer reads the attack line's stored level; it changes only with a purchase, so it is
  // read again after a currency changes rather than from the store every frame.
  float goldOffer = 0;
  bool offerStale = true;
  engine::Connection offerLink;
};
