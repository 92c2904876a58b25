#pragma once
// The real scene (GameScene::Build, home side included) over a clean store and the game's own
// assets, in English, stepped the way the app steps it. Tests choose the saved best waves, the
// tutorial step and the unlock flags, then drive the screens by name, by pointer and by frames.

#include <memory>
#include <string>
#include <vector>

#include "../../engine/services/ServicesTestSupport.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameHooks.h"
#include "game/core/GameManager.h"
#include "game/core/StoredValues.h"
#include "game/scene/GameScene.h"
#include "game/scene/HomeScene.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/HomeView.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ScrollRectSnapper.h"
#include "game/ui/Toast.h"
#include "game/ui/UIManager.h"
#include "game/ui/WorldTileController.h"

class HomeFixture : public ServicesTestBase {
 protected:
  struct Save {
    std::vector<int> bestWaves;
    int tutorialStep = 31;  // past the tutorial: the normal home screen
    bool researchUnlocked = false;
    bool cardsUnlocked = false;
    int world = 0;
  };

  void SetUp() override {
    ServicesTestBase::SetUp();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
    engine::Localization::SetDeviceLanguageOverride("English");
    engine::Localization::LoadFromResources();
    engine::Audio::Init(true);
  }

  void TearDown() override {
    scene.reset();
    GameHooks::Reset();
    Toast::Reset();
    engine::Audio::Shutdown();
    engine::Localization::SetDeviceLanguageOverride("");
    engine::Resources::SetRoot(previousRoot);
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Time::Reset();
    TutorialController::tutorialStepReached = 0;
    ServicesTestBase::TearDown();
  }

  // Builds and begins the scene over the save, then runs the start-up frames.
  void Start(const Save& save) {
    StoredValues::SetIntArray("BestWaveList", save.bestWaves);
    engine::Prefs::SetInt("tutorialStepReached", save.tutorialStep);
    engine::Prefs::SetInt("World", save.world);
    StoredValues::SetBool("isResearchUnlocked", save.researchUnlocked);
    StoredValues::SetBool("isCardsUnlocked", save.cardsUnlocked);
    scene = std::make_unique<engine::Scene>();
    GameScene::Build(*scene);
    gm = scene->FindObject("GameManager", true)->GetComponent<GameManager>();
    ui = scene->FindObject("Canvas", true)->GetComponent<UIManager>();
    scene->Begin();
    Frames(30);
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

  // A finger on the screen: down, moved in steps, up, one frame each.
  void Swipe(engine::Vector2 from, engine::Vector2 to, int steps = 6) {
    engine::Input::InjectPointerDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      engine::Input::InjectPointerMove(engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    engine::Input::InjectPointerUp(to);
    Frames(1);
  }
  void TouchAt(engine::Vector2 at) { Swipe(at, at, 1); }
  engine::Vector2 CentreOf(const std::string& path) const {
    engine::Rect r = engine::RectTransform::Of(Find(path))->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }

  HomeView* home() const { return ui->homeView; }
  BottomHomeTab* tabs() const { return ui->homeTab; }
  NotifyView* toast() const { return ui->notiView; }
  WorldTileController* tile(int w) const { return home()->worldTilesControllerList.at(static_cast<size_t>(w)); }

  std::unique_ptr<engine::Scene> scene;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  std::string previousRoot;
};
