/*
 * Gives each test its own resource folder and a clean set of the engine's global state, then
 * builds scenes with a CardsData on demand. SetUp prepares the folder but loads nothing, so a test
 * can fill Prefs and write or damage the card file before it calls Load. Load may be called
 * repeatedly: the folder and the preferences stay while the scene is replaced, which is how tests
 * imitate a restart.
 */
#pragma once
// A scene with a CardsData component loaded from a card data file written into a temporary
// resource folder, over an empty preference store and a seeded random source.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/cards/CardsData.h"
#include "game/ui/framework/Toast.h"

class CardsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
    Toast::Reset();
    // A fixed seed makes random draws repeat from run to run.
    engine::Random::InitState(1234);
    previousRoot = engine::Resources::Root();
    // mkdtemp replaces the X characters in place, so it needs a writable string and not a
    // constant.
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-cards-XXXXXX").string();
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "JSON");
    engine::Resources::SetRoot(root.string());
  }

  void TearDown() override {
    // The scene goes first, while the resource root and the folder its components loaded from
    // still exist.
    scene.reset();
    engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
    engine::Log::SetEchoToStderr(true);
  }

  // A small but complete card file: three drop levels, four cards of three rarities.
  static nlohmann::ordered_json BaseData() {
    // The records differ on purpose in form: ATK gives its numbers as texts, the others as plain
    // numbers. ATK is also listed in two drop levels, and STACK_DAMAGE has a spawn ratio of 0.
    // Callers get their own copy and may edit it freely.
    return nlohmann::ordered_json::parse(R"({
      "startSlot": 2, "maxSlot": 4, "unlockSlotPrice": [0, 10, 20, 30], "setCount": 2,
      "maxLevel": 3, "quantityForMerge": 10, "levelUpGemPrice": 7, "open_1_Price": 5, "open_5_Price": 20,
      "cardSpinRate": {"COMMON": 3, "RARE": 1, "EPIC": 1, "LEGENDARY": 1},
      "cardLockConfig": [
        {"attSet": ["ATK", "HP"], "unlockPoint": 0, "unlockGems": 0},
        {"attSet": ["SLOW", "ATK"], "unlockPoint": 5, "unlockGems": 50},
        {"attSet": ["STACK_DAMAGE"], "unlockPoint": 8, "unlockGems": 90}
      ],
      "listCard": {
        "ATK": {"type": "COMMON", "startValue": "0.1", "levelUpBase": "0.05", "levelUpMulti": "0.01",
                "spawnRatio": "1"},
        "HP": {"type": "COMMON", "startValue": 0.2, "levelUpBase": 0.1, "levelUpMulti": 0, "spawnRatio": 1},
        "SLOW": {"type": "RARE", "startValue": 0.25, "levelUpBase": 0.05, "levelUpMulti": 0, "spawnRatio": 1.2},
        "STACK_DAMAGE": {"type": "EPIC", "startValue": 3, "levelUpBase": 1, "levelUpMulti": 0, "spawnRatio": 0}
      }
    })");
  }

  // Takes raw text so that tests can write broken JSON too. It replaces the earlier file, and the
  // stream closes before the call returns, so a following Load sees the whole text.
  void WriteText(const std::string& text) {
    std::ofstream(root / "JSON" / "cardsJSONData.json", std::ios::binary) << text;
  }
  void Write(const nlohmann::ordered_json& data) { WriteText(data.dump(2)); }

  // A fresh scene holding one CardsData, created and loaded from the file as written now.
  CardsData& Load() {
    // The old CardsData has to be gone before a new one starts, because a second instance destroys
    // its own object.
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    cards = scene->CreateObject("CardsData")->AddComponent<CardsData>();
    scene->Begin();
    return *cards;
  }
  CardsData& Load(const nlohmann::ordered_json& data) {
    Write(data);
    return Load();
  }

  // The fallback text keeps a key that was not written apart from one that holds an empty string.
  static std::string Stored(const std::string& key) { return engine::Prefs::GetString(key, "<missing>"); }

  std::filesystem::path root;
  std::string previousRoot;
  std::unique_ptr<engine::Scene> scene;
  // Borrowed from the scene, which owns the component, so it is valid only until the scene is
  // reset.
  CardsData* cards = nullptr;
};
