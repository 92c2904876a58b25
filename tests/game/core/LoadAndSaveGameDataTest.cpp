/*
 * Runs the component that ties loading the global settings to a scene: nothing is read at Begin,
 * the first step loads, and later saves and loads are called by hand.
 */
#include "game/core/LoadAndSaveGameData.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/core/GlobalVars.h"

namespace {

using engine::Prefs;
using Quorvik::GlobalVars;

TEST(LoadAndSaveGameData, LoadsTheSettingsWhenFirstActive) {
  Prefs::DeleteAll();
  GlobalVars::ResetToDefaults();
  Prefs::SetFloat("gameSpeedTimeScale", 2);
  engine::Scene scene;
  auto* component = scene.CreateObject("LoadAndSaveGameData")->AddComponent<LoadAndSaveGameData>();
  scene.Begin();
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 1.0f) << "loading waits for the first frame";
  scene.Step(1.0f / 60);
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 2.0f);
  EXPECT_TRUE(GlobalVars::localSaveLoaded);

  GlobalVars::gameSpeedTimeScale = 3;
  component->saveGameData();
  EXPECT_EQ(Prefs::GetFloat("gameSpeedTimeScale"), 3.0f);
  // Changed in memory only, so the 3 below must come from the store. The save before it is what
  // lets this second load read again.
  GlobalVars::gameSpeedTimeScale = 1;
  component->loadGameData();
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 3.0f);
  GlobalVars::ResetToDefaults();
}

}  // namespace
