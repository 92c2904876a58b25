#pragma once
// The battle screen built the way the game builds it (game controller, configuration, upgrade lines,
// the battle, then the battle screen under the "Canvas"), headless, over an empty store, an empty
// resource folder (texts read as their keys) and small hand-made upgrade lines and Factory tiers
// whose prices are easy to follow. Tests change `turret` and `tiers` before Build(), then drive the
// screen by name, by frames and through the game controller.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cards/CardsData.h"
#include "game/core/ConfigManager.h"
#include "game/core/EnemiesInfoController.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/research/ResearchLabData.h"
#include "game/scene/BattleScreenScene.h"
#include "game/scene/BattleScene.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battle/MainBoard.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/DataManager.h"

class BattleScreenFixture : public ::testing::Test {
 protected:
  using TYPE = UpgradeItemModel::TYPE;

  BattleScreenFixture() {
    engine::Time::Reset();
    engine::Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(false);
    engine::Random::InitState(11);
    engine::ObjectPool::ClearTemplates();
    Quorvik::GlobalVars::ResetToDefaults();
    previousRoot = engine::Resources::Root();
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-battlescreen-XXXXXX").string();
    root = mkdtemp(pattern.data());
    engine::Resources::SetRoot(root.string());
    // No texts: every label reads as its key.
    engine::Localization::LoadCsv("ID,EnumID,English\n");
    // Past the tutorial: the normal battle screen.
    TutorialController::tutorialStepReached = 31;
    DefaultLines();
  }

  ~BattleScreenFixture() override {
    scene.reset();
    engine::ObjectPool::ClearTemplates();
    engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
    TutorialController::tutorialStepReached = 0;
    Quorvik::GlobalVars::ResetToDefaults();
    engine::Time::Reset();
    engine::Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(true);
  }

  // A line whose coin price is startCoin + baseCoin x level, and gold price likewise.
  static UpgradeItemData Line(const std::string& nameID, double start, double base = 1, double max = 0,
                              int startCoin = 10, int baseCoin = 5, int startGold = 100, int baseGold = 50) {
    UpgradeItemData r;
    r.nameID = nameID;
    r.startValue = start;
    r.levelUpBase = base;
    r.maxValue = max;
    r.lvlupStartCoin = startCoin;
    r.lvlupBaseCoinPrice = baseCoin;
    r.lvlupStartGold = startGold;
    r.lvlupBaseGoldPrice = baseGold;
    return r;
  }

  void DefaultLines() {
    turret.ATK = {Line("ATK", 10, 2), Line("ATK_RANGE", 100, 5), Line("ATK_SPEED", 1, 0.1),
                  Line("CRIT_CHANCE", 0, 0.01, 0.03), Line("CRIT_PER", 0.5, 0.1)};
    turret.HP = {Line("HP", 100, 10), Line("REGEN", 0.5, 0.5)};
    for (int i = 2; i < 8; ++i) turret.HP.push_back(Line("H" + std::to_string(i), 0));
    turret.HP.push_back(Line("SHIELD_CD", 20, 1));
    turret.COIN = {Line("C0", 0), Line("C1", 0), Line("KILLS_GOLD_BONUS", 5), Line("BOSS_GOLD_BONUS", 10),
                   Line("WAVE_GOLD_BONUS", 0), Line("DISCOUNT", 0, 0.1, 0.5)};
    turret.SATELLITE.clear();
    for (int i = 0; i < 8; ++i) turret.SATELLITE.push_back(Line("S" + std::to_string(i), 0));
    turret.SATELLITE.push_back(Line("MISSILE_CD", 10, 1));
    tiers.ATK = {{{"ATK", "ATK_SPEED", "ATK_RANGE"}, 0}, {{"CRIT_CHANCE", "CRIT_PER"}, 300}};
    tiers.DEFENSE = {{{"HP", "REGEN"}, 0}, {{"SHIELD_CD"}, 500}};
    tiers.RESOURCE = {{{"KILLS_GOLD_BONUS"}, 0}, {{"DISCOUNT"}, 900}};
    tiers.ALLIES = {{{"S0", "S1"}, 0}};
  }

  void Build() {
    scene.reset();
    engine::Time::Reset();
    scene = std::make_unique<engine::Scene>();
    cards = scene->CreateObject("CardsData")->AddComponent<CardsData>();
    research = scene->CreateObject("ResearchLabData")->AddComponent<ResearchLabData>();
    info = scene->CreateObject("EnemiesInfoController")->AddComponent<EnemiesInfoController>();
    info->loadFromResources = false;
    info->world_1_EnemyInfoData = introductions;
    cm = scene->CreateObject("ConfigManager")->AddComponent<ConfigManager>();
    cm->loadFromResources = false;
    cm->turretConfig = turret;
    cm->turretLockConfig = tiers;
    cm->levelData.resize(1);
    cm->enemyGenPosList = {{0, 8, 0}};
    cm->bossEnemyGenPosList = {{0, 9, 0}};
    dm = scene->CreateObject("DataManager")->AddComponent<DataManager>();
    dm->configManager = cm;
    engine::GameObject* canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->SetStretch();
    ui = canvas->AddComponent<UIManager>();
    gm = scene->CreateObject("GameManager")->AddComponent<GameManager>();
    gm->configManager = cm;
    gm->dataManager = dm;
    gm->uiManager = ui;
    dm->ListenTo(*gm);
    BattleScene::Build(*scene, *gm);
    BattleScreenScene::Build(*scene, *gm, *ui);
    view = ui->gameView;
    board = view->mainBoard;
    scene->Begin();
    Frames(1);
  }

  // A battle as the battle button starts it: the screen set up and shown, then the battle; returns
  // once the screen has faded in and takes taps.
  void StartBattle(float coins = 0) {
    view->InitView();
    view->ShowView();
    gm->InitGame();
    gm->currentCoin = coins;
    Frames(static_cast<int>(BaseView::kFadeTime * 60) + 1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Step(engine::Time::kFrameStep);
  }
  // Frames for s seconds of real time.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  void SetResearch(const std::string& name, double value) {
    auto item = std::make_unique<ResearchLabItemModel>();
    item->researchItemName = name;
    item->currentValue = value;
    research->GenerealResearchItems.push_back(std::move(item));
  }

  void EquipCard(const std::string& name, double value) {
    CardItemModel card(cards);
    card.cardItemName = name;
    card.cardCurrentLevel = 1;
    card.currentValue = value;
    cards->cardItemsList.push_back(card);
    cards->currentSetChoosed = 1;
    cards->cardsInSetsDict["Set_1"].push_back(name);
  }

  engine::GameObject* Find(const std::string& path) const { return scene->FindPath(path); }
  UpgradeItem* Row(const std::string& nameID) const {
    engine::GameObject* o = Find("GameView/UpgradeItem:" + nameID);
    return o ? o->GetComponent<UpgradeItem>() : nullptr;
  }
  std::string TextOf(const std::string& path) const {
    engine::GameObject* o = Find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  // What the driver's `tap NAME` does: down, up and click on the first control at or under NAME.
  bool Tap(const std::string& path) {
    engine::Button* button = ButtonAt(path);
    if (!button) return false;
    if (!button->AcceptsPointer()) return true;
    button->OnPointerDown(Centre(button));
    button->OnPointerUp(Centre(button));
    if (button->AcceptsPointer()) button->OnPointerClick();
    return true;
  }
  engine::Button* ButtonAt(const std::string& path) const {
    engine::GameObject* o = Find(path);
    if (!o) return nullptr;
    if (auto* b = o->GetComponent<engine::Button>()) return b;
    std::vector<engine::Button*> buttons;
    o->GetComponentsInChildren<engine::Button>(buttons);
    return buttons.empty() ? nullptr : buttons.front();
  }
  static engine::Vector2 Centre(engine::Button* button) {
    engine::Rect r = engine::RectTransform::Of(button->gameObject())->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }

  TurretConfig turret;
  TurretLockConfig tiers;
  // World 1's introductions: none unless a test adds them.
  std::vector<EnemyInfoData> introductions;
  std::filesystem::path root;
  std::string previousRoot;
  std::unique_ptr<engine::Scene> scene;
  CardsData* cards = nullptr;
  ResearchLabData* research = nullptr;
  EnemiesInfoController* info = nullptr;
  ConfigManager* cm = nullptr;
  DataManager* dm = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  GameView* view = nullptr;
  MainBoard* board = nullptr;
};
