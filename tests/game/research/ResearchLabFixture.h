#pragma once
// A research lab on a fresh scene, fed from a small resource file in a temporary folder, with the
// settable UTC clock and an empty store. The scene can be torn down and built again to play a
// restart of the game; the store and the clock carry over, as they would on a phone.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/services/MainThreadQueue.h"
#include "game/core/DateTimeText.h"
#include "game/core/GameManager.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/research/ResearchLabData.h"
#include "game/ui/framework/Toast.h"

// Durations in minutes by level: 30, 60, 90, 120, 150, then 150 for every later level.
inline const char* kResearchFixture = R"({
  "startUpgradeSlot": 2,
  "maxUpgradeSlot": 4,
  "unlockSlotGemPrice": [10, 20, 30, 40, 50],
  "upgradeTime": [30, 60, 90, 120, 150],
  "waveCrystalDoubleRate": "0.25",
  "labUpgradesList": {
    "GENERAL": {
      "GAME_SPEED": {"startValue": 1.5, "levelUpBase": 0.5, "levelUpMulti": 0, "maxValue": 2.5,
                     "lvlupStartCrystal": 50, "lvlupBaseCrystalPrice": 20, "lvlupMultiCrystalPrice": 5},
      "COIN_BONUS": {"startValue": "0.05", "levelUpBase": "0.05", "levelUpMulti": "0", "maxValue": "0",
                     "lvlupStartCrystal": 40, "lvlupBaseCrystalPrice": 10, "lvlupMultiCrystalPrice": 0,
                     "timeMulti": "0.5"}
    },
    "ATTACK": {
      "ATK": {"startValue": 10, "levelUpBase": 2, "levelUpMulti": 0.5, "maxValue": 0,
              "lvlupStartCrystal": 100, "lvlupBaseCrystalPrice": 20, "lvlupMultiCrystalPrice": 5, "timeMulti": 2},
      "CRIT_PER": {"startValue": 0, "levelUpBase": 0.25, "levelUpMulti": 0, "maxValue": 0.5,
                   "lvlupStartCrystal": 30, "lvlupBaseCrystalPrice": 0, "lvlupMultiCrystalPrice": 0}
    },
    "DEFENSE": {
      "HP": {"startValue": 10, "levelUpBase": 2, "levelUpMulti": 0.5, "maxValue": 0,
             "lvlupStartCrystal": 100, "lvlupBaseCrystalPrice": 20, "lvlupMultiCrystalPrice": 5},
      "REGEN": {"startValue": 0, "levelUpBase": 0.25, "levelUpMulti": 0, "maxValue": 0.49,
                "lvlupStartCrystal": 30, "lvlupBaseCrystalPrice": 0, "lvlupMultiCrystalPrice": 0}
    }
  }
})";

class ResearchLabTest : public ::testing::Test {
 protected:
  ResearchLabTest() {
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
    engine::Prefs::DeleteAll();
    engine::Time::Reset();
    Toast::Reset();
    engine::Clock::SetUtc(At("2024/03/02 14:05:09"));
    previousRoot = engine::Resources::Root();
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-research-XXXXXX").string();
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "JSON");
    engine::Resources::SetRoot(root.string());
    WriteResource(kResearchFixture);
    // Currencies without the rest of the game: the component is not on the scene, so none of its
    // hooks run; the lab only reads the counts and spends through it.
    GameManager::instance = &game;
  }
  ~ResearchLabTest() override {
    scene.reset();
    GameManager::instance = nullptr;
    engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
    engine::Clock::UseSystemClock();
    engine::Time::Reset();
    engine::Log::SetEchoToStderr(true);
  }

  static engine::UtcTime At(const char* text) { return *DateTimeText::Parse(text); }
  static engine::UtcTime Plus(engine::UtcTime t, double seconds) {
    return t + std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
  }

  void WriteResource(const std::string& text) { WriteFile("researchLabData", text); }

  // Starts (or restarts) the game: a new scene holding a lab, begun. withQuests adds the
  // achievements and daily quests, each with the one goal research reports to.
  ResearchLabData* Launch(bool withQuests = false) {
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    if (withQuests) {
      WriteFile("achievementsData", R"({"achievementList": {"LAB_RESEARCH": {"isProgressComulative": true,
          "isTierComulative": true, "tiers": [{"target": 10, "reward": {"GOLD": 10}}]}}})");
      WriteFile("dailyQuestsData", R"({"dailyQuestsList": {"FINISH_RESEARCH": {"target": 5, "reward": {"STARS": 5}}},
          "dailyQuestsChestRewardsList": [{"targetStars": 5, "rewards": {"GOLD": 1}},
          {"targetStars": 10, "rewards": {"GOLD": 1}}, {"targetStars": 15, "rewards": {"GOLD": 1}},
          {"targetStars": 20, "rewards": {"GOLD": 1}}, {"targetStars": 25, "rewards": {"GOLD": 1}}]})");
      scene->CreateObject("AchievementsController")->AddComponent<AchievementsController>();
      scene->CreateObject("DailyQuestsController")->AddComponent<DailyQuestsController>();
    }
    lab = scene->CreateObject("ResearchLabData")->AddComponent<ResearchLabData>();
    scene->Begin();
    return lab;
  }
  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(root / "JSON" / (name + ".json"), std::ios::trunc) << text;
  }
  static int AchievementProgress() {
    return AchievementsController::instance->FindAchievement("LAB_RESEARCH")->achievementCurrentLevelProgress;
  }
  static int DailyQuestProgress() {
    for (const DailyQuestItemModel& quest : DailyQuestsController::instance->dailyQuestsItemsList)
      if (quest.questID == "FINISH_RESEARCH") return quest.dailyQuestProgress;
    ADD_FAILURE() << "no daily quest FINISH_RESEARCH";
    return -1;
  }
  // The game closed: the scene is gone, the store stays.
  void Close() {
    scene.reset();
    lab = nullptr;
  }
  // Frames of play; the UTC clock moves with the frames' real time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::MainThreadQueue::Poll();
      scene->Step(engine::Time::kFrameStep);
      engine::Clock::Advance(engine::Time::kFrameStep);
    }
  }
  static void ClockForward(double seconds) { engine::Clock::Advance(seconds); }

  ResearchLabItemModel& Item(const std::string& name) {
    ResearchLabItemModel* item = lab->getResearchItemByName(name);
    EXPECT_NE(item, nullptr) << name;
    return *item;
  }

  std::filesystem::path root;
  std::string previousRoot;
  GameManager game;
  std::unique_ptr<engine::Scene> scene;
  ResearchLabData* lab = nullptr;
};
