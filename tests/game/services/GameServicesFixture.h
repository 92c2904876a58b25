#pragma once
// A scene for the game's service components over clean platform services. Frames(n) runs what the
// app runs each frame: the main-thread queue's Poll, then one scene step.

#include <memory>

#include "../../engine/services/ServicesTestSupport.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Scene.h"
#include "game/services/InternetCheckController.h"

class GameServicesFixture : public ServicesTestBase {
 protected:
  void SetUp() override {
    ServicesTestBase::SetUp();
    InternetCheckController::Reset();
    engine::Time::Reset();
    previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
    engine::Audio::Init(true);
    scene = std::make_unique<engine::Scene>();
  }

  void TearDown() override {
    scene.reset();
    engine::Audio::Shutdown();
    engine::Resources::SetRoot(previousRoot);
    InternetCheckController::Reset();
    engine::Time::Reset();
    ServicesTestBase::TearDown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::MainThreadQueue::Poll();
      scene->Step(engine::Time::kFrameStep);
    }
  }

  template <typename T>
  T* Add(const char* name) {
    return scene->CreateObject(name)->AddComponent<T>();
  }

  std::unique_ptr<engine::Scene> scene;
  std::string previousRoot;
};
