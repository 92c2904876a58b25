#pragma once
// The real scene with the battle screen and the battle-end screens over a clean store and the
// game's own assets, in English, stepped the way the app steps it (the ad service answers through
// the main-thread queue like everything else). Tests start a battle, let the turret fall, and drive
// the screens by name, by frames and by the advert's own buttons.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../../engine/services/ServicesTestSupport.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdService.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/core/GameHooks.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/StoredValues.h"
#include "game/quests/DailyQuestsController.h"
#include "game/scene/BattleEndScene.h"
#include "game/scene/BattleScreenScene.h"
#include "game/scene/GameScene.h"
#include "game/services/AdsControl.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/AdView.h"
#include "game/ui/FinishGameMultiplierWheelObjectController.h"
#include "game/ui/GameView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardBossPopUpController.h"
#include "game/ui/RewardView.h"
#include "game/ui/Toast.h"
#include "game/ui/UIManager.h"

class BattleEndFixture : public ServicesTestBase {
 protected:
  struct Save {
    std::vector<int> bestWaves;
    int tutorialStep = 31;  // past the tutorial
    int world = 0;
    int gems = 0;
  };

  void SetUp() override {
    ServicesTestBase::SetUp();
    unsetenv(engine::AdService::kFailEnvironment);
    engine::AdService::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
    engine::Localization::SetDeviceLanguageOverride("English");
    engine::Localization::LoadFromResources();
    engine::Audio::Init(true);
    Quorvik::GlobalVars::gameSpeedTimeScale = 1;
    FinishGameMultiplierWheelObjectController::lastSelectedMultiplierType = FinishGameWheelMultiplierType::x1_2;
    FinishGameMultiplierWheelObjectController::lastZoneCollidedObj = nullptr;
  }

  void TearDown() override {
    scene.reset();
    GameHooks::Reset();
    Toast::Reset();
    engine::AdService::Reset();
    unsetenv(engine::AdService::kFailEnvironment);
    engine::Audio::Shutdown();
    engine::Localization::SetDeviceLanguageOverride("");
    engine::Resources::SetRoot(previousRoot);
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Time::Reset();
    Quorvik::GlobalVars::gameSpeedTimeScale = 1;
    TutorialController::tutorialStepReached = 0;
    FinishGameMultiplierWheelObjectController::lastZoneCollidedObj = nullptr;
    ServicesTestBase::TearDown();
  }

  // Builds and begins the scene over the save, then runs the frames the ad service needs to
  // initialise and load its units.
  void Start() { Start(Save{}); }
  void Start(const Save& save) {
    if (!save.bestWaves.empty()) StoredValues::SetIntArray("BestWaveList", save.bestWaves);
    engine::Prefs::SetInt("tutorialStepReached", save.tutorialStep);
    engine::Prefs::SetInt("World", save.world);
    engine::Prefs::SetInt("Gem", save.gems);
    scene = std::make_unique<engine::Scene>();
    GameScene::Build(*scene);
    gm = scene->FindObject("GameManager", true)->GetComponent<GameManager>();
    ui = scene->FindObject("Canvas", true)->GetComponent<UIManager>();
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
    GameHooks::Reset();
    engine::AdService::Reset();
    engine::MainThreadQueue::Clear();
    engine::Prefs::DeleteAll();
    Start(save);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Input::BeginFrame();
      engine::MainThreadQueue::Poll();
      engine::EventSystem::Process();
      scene->Step(engine::Time::kFrameStep);
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  engine::GameObject* Find(const std::string& path) const { return scene->FindPath(path); }

  // What the driver's `tap NAME` does: down, up and click on the named control.
  bool Tap(const std::string& path) {
    engine::GameObject* o = Find(path);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) return false;
    engine::Rect r = engine::RectTransform::Of(o)->ScreenRect();
    engine::Vector2 at{r.x + r.w / 2, r.y + r.h / 2};
    if (!button->AcceptsPointer()) return true;
    button->OnPointerDown(at);
    button->OnPointerUp(at);
    if (button->AcceptsPointer()) button->OnPointerClick();
    return true;
  }

  std::string TextOf(const std::string& path) const {
    engine::GameObject* o = Find(path);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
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

  std::unique_ptr<engine::Scene> scene;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  AdsControl* ads = nullptr;
  AdView* adView = nullptr;
  std::string previousRoot;
};
