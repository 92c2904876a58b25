#pragma once
// The real scene (GameScene::Build) over a clean store and the game's own assets, in English,
// stepped the way the app steps it: input, the main-thread queue, the interface's events, then the
// frame. The base of the fixtures that drive whole screens by name and by frames.

#include <memory>
#include <string>

#include "../../engine/services/ServicesTestSupport.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/scene/GameScene.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UIManager.h"

class GameSceneFixture : public ServicesTestBase {
 protected:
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

  // A new scene built over what the store holds now, not yet begun.
  void BuildScene() {
    scene = std::make_unique<engine::Scene>();
    GameScene::Build(*scene);
    gm = scene->FindObject("GameManager", true)->GetComponent<GameManager>();
    ui = scene->FindObject("Canvas", true)->GetComponent<UIManager>();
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

  std::unique_ptr<engine::Scene> scene;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  std::string previousRoot;
};
