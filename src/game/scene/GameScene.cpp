#include "game/scene/GameScene.h"

#include "engine/Clock.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GlobalVars.h"
#include "game/core/LoadAndSaveGameData.h"
#include "game/ui/Toast.h"

void GameScene::Build(engine::Scene& scene) {
  engine::GameObject* camera = scene.CreateObject("Main Camera");
  camera->AddComponent<engine::Camera>();

  engine::GameObject* settings = scene.CreateObject("LoadAndSaveGameData");
  settings->AddComponent<LoadAndSaveGameData>();

  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>()->SetStretch();
}

nlohmann::json GameScene::StateDump(engine::Scene& scene) {
  nlohmann::json d;
  d["state"] = "HOME_MENU";
  d["timeScale"] = engine::Time::timeScale;
  d["gameSpeed"] = Quorvik::GlobalVars::gameSpeedTimeScale;
  d["frame"] = engine::Time::frameCount;
  d["realTime"] = engine::Time::realtimeSinceStartup;
  d["objects"] = scene.objectCount();
  d["views"] = nlohmann::json::object();
  d["toast"] = Toast::Last();
  d["utc"] = Quorvik::GlobalVars::DateTimeParseToString_24h(engine::Clock::UtcNow());
  return d;
}
