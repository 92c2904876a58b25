/*
 * Puts the game together in one scene and reports its running state as JSON. Build creates the
 * services and data objects, then the canvas with its UIManager, then the GameManager; it hands
 * them to each other and connects the listeners before the screen builders receive them. Build
 * keeps nothing itself, so the order of its calls decides whether a reference is set when a later
 * step needs it. StateDump goes the other way: it reads the controllers through their static
 * members and lets the screens add their own parts.
 */
#include "game/scene/GameScene.h"

#include <algorithm>
#include <iterator>

#include "engine/Clock.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/cards/CardsData.h"
#include "game/core/ConfigManager.h"
#include "game/core/EnemiesInfoController.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/LoadAndSaveGameData.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/research/ResearchLabData.h"
#include "game/scene/BattleEndScene.h"
#include "game/scene/BattleScene.h"
#include "game/scene/BattleScreenScene.h"
#include "game/scene/CardsScene.h"
#include "game/scene/FactoryScene.h"
#include "game/scene/HomeScene.h"
#include "game/scene/QuestsScene.h"
#include "game/scene/ResearchScene.h"
#include "game/scene/SettingsScene.h"
#include "game/scene/StoreScene.h"
#include "game/scene/RewardsScene.h"
#include "game/scene/TutorialScene.h"
#include "game/scene/WeaponScene.h"
#include "game/services/AudioManager.h"
#include "game/services/FacebookController.h"
#include "game/services/FirebaseController.h"
#include "game/services/InternetCheckController.h"
#include "game/services/OnlineServicesStarter.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialLoaderDataController.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UIManager.h"
#include "game/upgrades/DataManager.h"

namespace {
// Makes a new object with one component and returns that component, so the caller can go on to set
// its fields. Those values arrive after AddComponent has returned; code that runs inside
// AddComponent cannot see them.
template <typename T>
T* Add(engine::Scene& scene, const char* name) {
  return scene.CreateObject(name)->AddComponent<T>();
}
}  // namespace

// Creation order is the order of the creation hooks: services first (they start themselves), the
// tutorial loader before anything reads the step, the data singletons before the game controller.
void GameScene::Build(engine::Scene& scene) {
  // Toast is reached through static calls and not through an object of this scene, so it is reset
  // before anything below can raise a new one.
  Toast::Reset();

  // The upgrade board covers the lower part of the battle screen, so the camera looks a little
  // below the turret: the turret sits in the middle of the open area between the top bar and the
  // board, and enemies from the lower edge walk out from under the board.
  Add<engine::Camera>(scene, "Main Camera")->transform()->localPosition = {0, -2.7f, -10};
  Add<LoadAndSaveGameData>(scene, "LoadAndSaveGameData");
  Add<FirebaseController>(scene, "FirebaseController");
  Add<FacebookController>(scene, "FacebookController");
  Add<InternetCheckController>(scene, "InternetCheckController");
  Add<OnlineServicesStarter>(scene, "OnlineServicesStarter");
  auto* audio = Add<AudioManager>(scene, "AudioManager");
  Add<TutorialLoaderDataController>(scene, "TutorialLoaderDataController");

  auto* config = Add<ConfigManager>(scene, "ConfigManager");
  Add<EnemiesInfoController>(scene, "EnemiesInfoController");
  Add<ResearchLabData>(scene, "ResearchLabData")->requireResourceFile = true;
  Add<CardsData>(scene, "CardsData")->requireResourceFile = true;
  Add<AchievementsController>(scene, "AchievementsController");
  Add<DailyQuestsController>(scene, "DailyQuestsController");
  auto* data = Add<DataManager>(scene, "DataManager");
  data->configManager = config;
  auto* tutorial = Add<TutorialController>(scene, "TutorialController");

  // The name matters: HomeScene::Build looks the object up as "Canvas" and builds nothing when it
  // is absent. It has to exist before the screen builders run.
  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>()->SetStretch();
  auto* ui = canvas->AddComponent<UIManager>();

  auto* game = Add<GameManager>(scene, "GameManager");
  // These three references are set before a ListenTo call or a screen builder receives the game,
  // so they are in place when those run.
  game->configManager = config;
  game->dataManager = data;
  game->uiManager = ui;
  data->ListenTo(*game);
  tutorial->ListenTo(*game);
  // The link that Connect returns is kept on the listening side, here in audio->links, as
  // HomeScene does with ui.links. The amount is ignored, so one emission asks for the sound once,
  // whether 1 or 500 gold comes in.
  audio->links.push_back(game->goldIncoming.Connect([](float) { AudioManager::Play(&AudioManager::flyingCoinSfx); }));
  audio->ListenTo(*game);

  BattleScene::Build(scene, *game);
  WeaponScene::Build(scene, *game);
  HomeScene::Build(scene, *game, *ui);
  BattleScreenScene::Build(scene, *game, *ui);
  FactoryScene::Build(scene, *game, *ui);
  BattleEndScene::Build(scene, *game, *ui);
  CardsScene::Build(scene, *game, *ui);
  ResearchScene::Build(scene, *game, *ui);
  SettingsScene::Build(scene, *game, *ui);
  StoreScene::Build(scene, *game, *ui);
  QuestsScene::Build(scene, *game, *ui);
  RewardsScene::Build(scene, *game, *ui);
  TutorialScene::Build(scene, *tutorial, *game, *ui);
}

namespace {
// The switch has no default, so a compiler can warn when STATE gains a value without a name here.
// The return after it covers a value outside the listed ones.
const char* TurretStateName(TurretController::STATE s) {
  switch (s) {
    case TurretController::STATE::WAIT: return "WAIT";
    case TurretController::STATE::ATTACK: return "ATTACK";
    case TurretController::STATE::DEFEAT: return "DEFEAT";
  }
  return "WAIT";
}
}  // namespace

// Fields read from the GameManager fall back to zero, false, an empty list or HOME_MENU while its
// instance is null, so a dump can be taken before it exists.
nlohmann::json GameScene::StateDump(engine::Scene& scene, std::string_view only) {
  // Keys built here one by one; any other asked key (or none) builds the whole dump, so a key that
  // a screen's own dump adds is always found.
  static constexpr std::string_view kOwnKeys[] = {
      "state", "world", "wave", "turnInWave", "coins", "gold", "gems", "crystals", "goldInGame", "gemsInGame",
      "crystalsInGame", "remainRetrive", "alreadyRevived", "killed", "killedBoss", "bestWaves", "gamesPlayed",
      "isCardsUnlocked", "isResearchUnlocked", "isEverythingLoaded", "enemies", "timeScale", "gameSpeed",
      "tutorialStep", "tutorialOverlay", "turret", "analyticsReady", "internet", "cardSlots", "cards", "views",
      "research", "quests", "timedRewards", "toast", "utc", "frame", "realTime", "objects"};
  // Asking for "wave" finds the key, so all is false and just that field is built. Asking for
  // "tutorialGuide", or for nothing, finds no match, so all is true and the full dump follows. A
  // field added below under want() needs its key in this list too, or asking for it costs the
  // whole dump.
  const bool all = std::find(std::begin(kOwnKeys), std::end(kOwnKeys), only) == std::end(kOwnKeys);
  auto want = [&](std::string_view key) { return all || key == only; };
  nlohmann::json d;
  const GameManager* gm = GameManager::instance;
  if (want("state")) d["state"] = GameStateName(gm ? gm->currentState : GAME_STATE::HOME_MENU);
  if (want("world")) d["world"] = gm ? gm->currentWorld : 0;
  if (want("wave")) d["wave"] = EnemyGenerator::instance ? EnemyGenerator::instance->currentWave : 0;
  if (want("turnInWave")) d["turnInWave"] = EnemyGenerator::instance ? EnemyGenerator::instance->currentTurnInWave : 0;
  if (want("coins")) d["coins"] = gm ? gm->currentCoin : 0;
  if (want("gold")) d["gold"] = gm ? gm->currentGold : 0;
  if (want("gems")) d["gems"] = gm ? gm->currentGem : 0;
  if (want("crystals")) d["crystals"] = gm ? gm->currentCrystal : 0;
  if (want("goldInGame")) d["goldInGame"] = gm ? gm->goldInGame : 0;
  if (want("gemsInGame")) d["gemsInGame"] = gm ? gm->gemsInGame : 0;
  if (want("crystalsInGame")) d["crystalsInGame"] = gm ? gm->crystalsInGame : 0;
  if (want("remainRetrive")) d["remainRetrive"] = gm ? gm->remainRetrive : 0;
  if (want("alreadyRevived")) d["alreadyRevived"] = gm ? gm->alreadyRevived : false;
  if (want("killed")) d["killed"] = gm ? gm->currentKilledEnemy : 0;
  if (want("killedBoss")) d["killedBoss"] = gm ? gm->currentKilledBoss : 0;
  if (want("bestWaves")) d["bestWaves"] = gm ? gm->bestWaveList : std::vector<int>{};
  if (want("gamesPlayed")) d["gamesPlayed"] = gm ? gm->gamesPlayed : 0;
  if (want("isCardsUnlocked")) d["isCardsUnlocked"] = gm ? gm->isCardsUnlocked : false;
  if (want("isResearchUnlocked")) d["isResearchUnlocked"] = gm ? gm->isResearchUnlocked : false;
  if (want("isEverythingLoaded")) d["isEverythingLoaded"] = gm ? gm->isEverythingLoaded : false;
  if (want("enemies")) d["enemies"] = gm ? gm->enemyList.size() : 0;
  if (want("timeScale")) d["timeScale"] = engine::Time::timeScale;
  if (want("gameSpeed")) d["gameSpeed"] = Quorvik::GlobalVars::gameSpeedTimeScale;
  if (want("tutorialStep")) d["tutorialStep"] = TutorialController::tutorialStepReached;
  if (want("tutorialOverlay")) d["tutorialOverlay"] = TutorialController::instance ? TutorialController::instance->ShownStep() : -1;
  if (all) d["tutorialGuide"] = TutorialController::instance ? TutorialController::instance->ShownGuide() : std::string();
  // The empty first branch skips the field when it is not wanted. The second condition is null
  // both without a GameManager and without a turret, so the last branch covers the two cases; it
  // writes the same seven keys, and a reader need not test for them.
  if (!want("turret")) {
  } else if (const TurretController* t = gm ? gm->turretController : nullptr) {
    d["turret"] = {{"hp", t->HP},           {"hpMax", t->HPMax},         {"shield", t->ShieldHP},
                   {"shieldMax", t->ShieldHPMax}, {"attack", t->attack}, {"attackRange", t->attackRange},
                   {"state", TurretStateName(t->currentState)}};
  } else {
    d["turret"] = {{"hp", 0}, {"hpMax", 0}, {"shield", 0}, {"shieldMax", 0}, {"attack", 0}, {"attackRange", 0}, {"state", "WAIT"}};
  }
  if (want("analyticsReady")) d["analyticsReady"] = FirebaseController::IsGateOpen();
  if (want("internet")) d["internet"] = InternetCheckController::isInternetConnected;
  // Without CardsData the key is left out instead of getting a fallback. If "cardSlots" was the
  // only key asked for, d stays untouched and the result is JSON null, not an empty object.
  if (want("cardSlots") && CardsData::instance) {
    d["cardSlots"] = CardsData::instance->GetCardsSlots();
  }
  if (want("cards")) d["cards"] = CardsScene::StateDump();
  if (want("views")) {
    // Made an object first, then passed from screen to screen to be filled; a name written twice
    // would keep the later value.
    d["views"] = nlohmann::json::object();
    HomeScene::ViewStates(d["views"]);
    BattleScreenScene::ViewStates(d["views"]);
    FactoryScene::ViewStates(d["views"]);
    BattleEndScene::ViewStates(d["views"]);
    CardsScene::ViewStates(d["views"]);
    ResearchScene::ViewStates(d["views"]);
    SettingsScene::ViewStates(d["views"]);
    StoreScene::ViewStates(d["views"]);
    QuestsScene::ViewStates(d["views"]);
    RewardsScene::ViewStates(d["views"]);
  }
  // These two get the top level of d itself, so they can add keys that kOwnKeys does not list.
  // That is why an unlisted key has to lead here through the full dump.
  if (all) {
    SettingsScene::Dump(d);
    StoreScene::Dump(scene, d);
  }
  if (want("research")) d["research"] = ResearchScene::Dump();
  if (want("quests")) d["quests"] = QuestsScene::Dump();
  if (want("timedRewards")) d["timedRewards"] = RewardsScene::Dump();
  if (want("toast")) d["toast"] = Toast::Last();
  if (want("utc")) d["utc"] = Quorvik::GlobalVars::DateTimeParseToString_24h(engine::Clock::UtcNow());
  if (want("frame")) d["frame"] = engine::Time::frameCount;
  if (want("realTime")) d["realTime"] = engine::Time::realtimeSinceStartup;
  if (want("objects")) d["objects"] = scene.objectCount();
  return d;
}
