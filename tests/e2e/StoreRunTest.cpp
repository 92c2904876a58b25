// The store and the settings through the binary, headless and in the real window at two sizes: free
// gems for a watched advertisement, the countdown and the marker's return four hours on; the music
// volume, vibration and a language chosen in the settings kept across a restart; and the quit
// button ending the game with its save.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BinaryRunner.h"
#include "WindowRunner.h"

using window_run::Front;

namespace {

void Set(const std::string& data, const std::string& key, const std::string& type, const std::string& value) {
  ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", key, type, value}).exitCode, 0) << key;
}

std::string Script(const char* name) { return std::string(RINGWARDEN_TEST_SCRIPTS) + "/../e2e/scripts/" + name; }

// A one-off script at this front.
BinaryResult RunLines(const Front& front, const std::string& data, const std::string& lines) {
  const std::string file = (std::filesystem::path(data) / "lines.txt").string();
  std::ofstream(file, std::ios::binary) << lines;
  return window_run::RunScriptAt(front, data, file);
}

class StoreRun : public testing::TestWithParam<Front> {
 protected:
  void SetUp() override {
    if (GetParam().window && !window_run::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    data = BinaryRunner::FreshDataDir();
    Set(data, "tutorialStepReached", "int", "31");
    Set(data, "FirstData", "int", "1");
    Set(data, "Gem", "int", "12");
  }
  std::string data;
};

}  // namespace

TEST_P(StoreRun, FreeGemsForAWatchedAdvertisementThenTheCountdownAndTheMarkerBack) {
  Set(data, "LastTimeGemRewardStarted", "string", "2000/01/01 00:00:00");
  BinaryResult run = window_run::RunScriptAt(GetParam(), data, Script("store_free_gems.txt"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err.substr(0, 3000);
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "17");
  EXPECT_NE(BinaryRunner::PrefsGet(data, "LastTimeGemRewardStarted"), "2000/01/01 00:00:00");
}

TEST_P(StoreRun, SettingsAreKeptAcrossARestartAndQuitEndsTheGameWithItsSave) {
  BinaryResult run = window_run::RunScriptAt(GetParam(), data, Script("settings_language_volume_quit.txt"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err.substr(0, 3000);

  // The quit button ends the run (the lines after it never run) and saves.
  BinaryResult again = RunLines(GetParam(), data,
                                "wait 0.5\n"
                                "expect language French\n"
                                "expect musicVolume 0.5\n"
                                "expect vibration false\n"
                                "tap HomeView/settingsButton\n"
                                "wait 0.4\n"
                                "tap SettingView/quitGameBtn\n"
                                "frames 5\n"
                                "expect state NEVER\n");
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err.substr(0, 3000);
  std::ifstream log(std::filesystem::path(data) / "debug.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("quit requested by the game"), std::string::npos);
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "12");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "SettingsLanguage"), "French");
}

INSTANTIATE_TEST_SUITE_P(Fronts, StoreRun, testing::ValuesIn(window_run::kFronts),
                         [](const testing::TestParamInfo<Front>& info) { return std::string(info.param.name); });
