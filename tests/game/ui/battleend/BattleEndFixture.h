#pragma once
// The real scene with the battle screen and the battle-end screens (the ad service answers through
// the main-thread queue like everything else). Tests start a battle, let the turret fall, and drive
// the screens by name, by frames and by the advert's own buttons.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../GameSceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/services/AdService.h"
#include "engine/ui/Image.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/core/GlobalVars.h"
#include "game/core/StoredValues.h"
#include "game/quests/DailyQuestsController.h"
#include "game/scene/BattleEndScene.h"
#include "game/scene/BattleScreenScene.h"
#include "game/services/AdsControl.h"
#include "game/ui/battleend/AdView.h"
#include "game/ui/battleend/FinishGameMultiplierWheelObjectController.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battleend/ResultView.h"
#include "game/ui/battleend/RetriveView.h"
#include "game/ui/battleend/RewardBossPopUpController.h"
#include "game/ui/battleend/RewardView.h"

class BattleEndFixture : public GameSceneFixture {
 protected:
  struct Save {
    std::vector<int> bestWaves;
    int tutorialStep = 31;  // past the tutorial
    int world = 0;
    int gems = 0;
  };

  void SetUp() override {
    GameSceneFixture::SetUp();
    unsetenv(engine::AdService::kFailEnvironment);
    engine::AdService::Reset();
    Quorvik::GlobalVars::gameSpeedTimeScale = 1;
    FinishGameMultiplierWheelObjectController::lastSelectedMultiplierType = FinishGameWheelMultiplierType::x1_2;
    FinishGameMultiplierWheelObjectController::lastZoneCollidedObj = nullptr;
  }

  void TearDown() override {
    GameSceneFixture::TearDown();
    engine::AdService::Reset();
    unsetenv(engine::AdService::kFailEnvironment);
    Quorvik::GlobalVars::gameSpeedTimeScale = 1;
    FinishGameMultiplierWheelObjectController::lastZoneCollidedObj = nullptr;
  }

  // Builds and begins the scene over the save, then runs the frames the ad service needs to
  // initialise and load its units.
  void Start() { Start(Save{}); }
  void Start(const Save& save) {
    if (!save.bestWaves.empty()) StoredValues::SetIntArray("BestWaveList", save.bestWaves);
    engine::Prefs::SetInt("tutorialStepReached", save.tutorialStep);
    engine::Prefs::SetInt("World", save.world);
    engine::Prefs::SetInt("Gem", save.gems);
    BuildScene();
    // The game scene may already build these; build what it does not.
    if (!scene->FindObject("GameView", true)) BattleScreenScene::Build(*scene, *gm, *ui);
    if (!scene->FindObject("AdsControl", true)) BattleEndScene::Build(*scene, *gm, *ui);
    ads = scene->FindObject("AdsControl", true)->GetComponent<AdsControl>();
    adView = scene->FindObject("AdView", true)->GetComponent<AdView>();
    scene->Begin();
    Frames(engine::AdService::kInitializeFrames + engine::AdService::kLoadFrames + 10);
  }

  // A fresh start within one test: a new scene over an empty store.
  void Restart() { Restart(Save{}); }
  void Restart(const Save& save) {
    scene.reset();
    engine::AdService::Reset();
    engine::MainThreadQueue::Clear();
    engine::Prefs::DeleteAll();
    Start(save);
  }

  void StartBattle() {
    gm->InitGame();
    Frames(2);
  }
  // The turret falls now; the revive or result screen opens a second later.
  void KillTurret() { gm->turretController->Damage(1e9f); }
  void DieAndWaitForScreen() {
    KillTurret();
    Seconds(1.1f);
  }
  void SetGems(int gems) {
    gm->currentGem = gems;
    engine::Prefs::SetInt("Gem", gems);
  }
  // Plays the ad on screen to its end, and the frame that delivers its outcome.
  void WatchAdToTheEnd() { Seconds(engine::AdService::kAdSeconds + 0.2f); }
  // Waits out the fade-in, then skips.
  void SkipAd() {
    Seconds(0.3f);
    ASSERT_TRUE(Tap("adSkipBtn"));
    Frames(3);
  }
  int WatchAdsProgress() const {
    for (const auto& quest : DailyQuestsController::instance->dailyQuestsItemsList)
      if (quest.questID == "WATCH_ADS") return quest.dailyQuestProgress;
    return -1;
  }

  RetriveView* retrive() const { return ui->retriveView; }
  ResultView* result() const { return ui->resultView; }
  RewardView* reward() const { return ui->rewardView; }
  GameView* gameView() const { return ui->gameView; }

  AdsControl* ads = nullptr;
  AdView* adView = nullptr;
};
