// A player whose desktop speaks Japanese, Korean or Chinese sees the game in it, headless and in the
// real window at two sizes: the language is taken from --lang, a real click starts a battle, and the
// text renderer finds the CJK font (it writes an error to the debug log when it has to draw those
// languages with DejaVu, which shows boxes).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BinaryRunner.h"
#include "WindowRunner.h"

namespace fs = std::filesystem;
using window_run::Front;

namespace {

class LanguageRun : public testing::TestWithParam<Front> {
 protected:
  void SetUp() override {
    if (GetParam().window && !window_run::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  }

  // Home, a tap on the battle button, a frame of the battle drawn to a file; the run's debug log.
  std::string PlayIn(const std::string& language) {
    const std::string data = BinaryRunner::FreshDataDir();
    for (const auto& [key, value] : {std::pair{"tutorialStepReached", "31"}, {"FirstData", "1"}})
      EXPECT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", key, "int", value}).exitCode, 0) << key;
    const fs::path shot = fs::path(data) / "battle.png";
    const std::string script = (fs::path(data) / "play.txt").string();
    std::ofstream(script, std::ios::binary) << "wait 0.5\nexpect language " << language
                                            << "\nexpect views.HomeView true\ntap battleButton\nwait 1\n"
                                               "expect state PLAYING\nscreenshot "
                                            << shot.string() << "\nquit\n";
    const std::vector<std::string> args = {"--data", data, "--lang", language, "--script", script};
    BinaryResult run;
    if (const auto& size = GetParam().window) {
      std::vector<std::string> windowArgs = args;
      windowArgs.insert(windowArgs.end(), {"--window", window_run::WindowArg(*size)});
      run = window_run::RunInWindow(data, windowArgs);
    } else {
      std::vector<std::string> headlessArgs = {"--headless"};
      headlessArgs.insert(headlessArgs.end(), args.begin(), args.end());
      run = BinaryRunner::Run(headlessArgs);
    }
    EXPECT_EQ(run.exitCode, 0) << language << "\n" << run.out.substr(0, 2000) << run.err.substr(0, 2000);
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 10000u) << language << ": no battle frame drawn";
    return window_run::ReadAll(fs::path(data) / "debug.log");
  }
};

TEST_P(LanguageRun, CjkLanguagesAreDrawnWithTheirOwnFont) {
  std::vector<std::string> languages = {"Japanese"};
  if (!GetParam().window) languages.insert(languages.end(), {"Korean", "ChineseTraditional"});
  for (const std::string& language : languages) {
    const std::string log = PlayIn(language);
    EXPECT_EQ(log.find("drawn with DejaVu"), std::string::npos) << language << ":\n" << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << language << ":\n" << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Fronts, LanguageRun, testing::ValuesIn(window_run::kFronts),
                         [](const testing::TestParamInfo<Front>& info) { return std::string(info.param.name); });

}  // namespace
