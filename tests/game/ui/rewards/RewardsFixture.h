#pragma once
// The real scene for the rewards outside the battle: the home screen with its world tiles, the
// idle bar and the extra-gold button, the battle screen's extra-gold button, and the pop-ups, over
// a clean store. The advertisement service answers through the main-thread queue as it does in the
// game. Tests choose best waves, gems, collected prizes and stored starts, then drive the screens
// by name, by frames and by the settable UTC clock (which stands still unless moved).

#include <chrono>
#include <string>
#include <vector>

#include "../HomeFixture.h"
#include "engine/Clock.h"
#include "engine/services/AdService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/GlobalVars.h"
#include "game/scene/RewardsScene.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battleend/AdView.h"
#include "game/ui/rewards/BattleBonusGoldPopUpController.h"
#include "game/ui/rewards/ExtraGoldPeriod.h"
#include "game/ui/rewards/IdleReward.h"
#include "game/ui/rewards/IdleRewardBar.h"
#include "game/ui/rewards/WavePrizeCellController.h"
#include "game/ui/rewards/WavesRewardsPopUpController.h"

class RewardsFixture : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    engine::AdService::Reset();
  }
  void TearDown() override {
    HomeFixture::TearDown();
    engine::AdService::Reset();
  }

  struct Player {
    std::vector<int> bestWaves = {0, 0, 0, 0, 0, 0};
    int gems = 0;
    std::vector<int> collectedInWorld1;
    double idleStartedHoursAgo = -1;  // < 0: no start stored
    double extraGoldStartedMinutesAgo = -1;  // < 0: never activated
  };

  // Stores the player, starts the scene and waits until the advertisement service has its units.
  void StartPlayer(const Player& p) {
    engine::Prefs::SetInt("Gem", p.gems);
    StoredValues::SetIntArray("world_1_CollectedPrizesNum", p.collectedInWorld1);
    if (p.idleStartedHoursAgo >= 0) StoredValues::SetDateTime(IdleReward::kStartKey, Ago(p.idleStartedHoursAgo * 60));
    if (p.extraGoldStartedMinutesAgo >= 0)
      StoredValues::SetDateTime(ExtraGoldPeriod::kStoredKey, Ago(p.extraGoldStartedMinutesAgo));
    Start({p.bestWaves, 31, true, true, 0});
    Frames(engine::AdService::kInitializeFrames + engine::AdService::kLoadFrames + 10);
  }

  static engine::UtcTime Ago(double minutes) {
    return engine::Clock::UtcNow() -
           std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double, std::ratio<60>>(minutes));
  }
  static void ClockForward(double seconds) { engine::Clock::Advance(seconds); }

  // Plays the ad on screen to its end, and the frame that delivers its outcome.
  void WatchAdToTheEnd() { Seconds(engine::AdService::kAdSeconds + 0.2f); }
  // Skips the ad on screen, then waits for the service to load the next one.
  void SkipAd() {
    Seconds(0.3f);
    ASSERT_TRUE(Tap("adSkipBtn"));
    Frames(engine::AdService::kLoadFrames + 5);
  }
  // Currencies are credited at once; their counters count up over a second.
  void Settle() { Seconds(1.1f); }

  IdleRewardBar* bar() const { return home()->idleRewardBar; }
  WavesRewardsPopUpController* prizePopUp() const { return ui->wavesRewardsPopUp; }
  bool Shown(engine::GameObject* o) const { return o && o->activeInHierarchy(); }
  bool PrizePopUpShown() const { return Shown(prizePopUp()->gameObject()); }

  // The waves on world w's path, in order, as a player sees them.
  std::vector<int> PathOf(int w) const {
    std::vector<int> waves;
    for (engine::Transform* t : tile(w)->waveRewardsHolder->transform()->children())
      if (t->gameObject()->activeSelf())
        if (auto* cell = t->gameObject()->GetComponent<WavePrizeCellController>()) waves.push_back(cell->waveNum);
    return waves;
  }
  WavePrizeCellController* Cell(int w, int wave) const {
    engine::GameObject* o = Find("WorldTile:" + std::to_string(w + 1) + "/WavePrizeCell:" + std::to_string(wave));
    return o ? o->GetComponent<WavePrizeCellController>() : nullptr;
  }
  std::string CellPath(int w, int wave) const {
    return "WorldTile:" + std::to_string(w + 1) + "/WavePrizeCell:" + std::to_string(wave);
  }
};
