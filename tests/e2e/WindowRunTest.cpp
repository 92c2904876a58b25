// The front door: the real window under a virtual X server, at the default size and a wide and a
// tall one. Clicks go through SDL's event queue at window pixels, so they travel a player's path:
// the window system's coordinates, SDL's letterbox mapping, Input and the event system's hit test.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "BinaryRunner.h"
#include "WindowRunner.h"

namespace fs = std::filesystem;

namespace {

using namespace window_run;

std::string SizeName(const testing::TestParamInfo<WindowSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A returning player: past the tutorial, with currencies and revives of their own.
void StoreReturningPlayer(const std::string& data) {
  const std::vector<std::vector<std::string>> keys = {{"Gold", "float", "777"},
                                                      {"Gem", "int", "12"},
                                                      {"RemainRetrive", "int", "3"},
                                                      {"FirstData", "int", "1"},
                                                      {"tutorialStepReached", "int", "31"}};
  for (const auto& k : keys)
    ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", k[0], k[1], k[2]}).exitCode, 0) << k[0];
}

void ExpectReturningPlayerKept(const std::string& data) {
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "777");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "12");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "RemainRetrive"), "3");
}

// The window pixel at a logical point: the 720 x 1280 canvas scaled to fit and centred. Worked out
// here independently of the game, so a mapping fault in the game cannot cancel itself out.
std::pair<long, long> WindowPixel(WindowSize size, double x, double y) {
  const double scale = std::min(size.width / 720.0, size.height / 1280.0);
  const double left = (size.width - 720.0 * scale) / 2, top = (size.height - 1280.0 * scale) / 2;
  return {std::lround(left + x * scale), std::lround(top + y * scale)};
}

class WindowRun : public testing::TestWithParam<WindowSize> {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
    data = BinaryRunner::FreshDataDir();
  }

  BinaryResult RunScript(const std::string& script, const std::vector<std::string>& extra = {}) {
    const std::string file = (fs::path(data) / "window-script.txt").string();
    std::ofstream(file, std::ios::binary) << script;
    std::vector<std::string> args{"--data", data, "--window", WindowArg(GetParam()), "--script", file};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunInWindow(data, args);
  }

  std::string data;
};

// The window system shows, hides and shows the window while it opens; none of that may save the
// fields before the game has read the store.
TEST_P(WindowRun, AReturningPlayersSaveSurvivesAStartAndAQuit) {
  StoreReturningPlayer(data);
  BinaryResult r = RunScript("frames 30\nexpect gold 777\nexpect gems 12\nexpect remainRetrive 3\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  ExpectReturningPlayerKept(data);
}

// The battle button clicked at its window pixels, then an upgrade row of the board tapped.
TEST_P(WindowRun, AClickOnTheBattleButtonStartsABattleAndATapOnAnUpgradeRowBuysIt) {
  StoreReturningPlayer(data);
  // The battle button's centre on the canvas (the home screen's layout), and the lower left of the
  // world picture, where nothing must happen: clicks scaled twice at 450 x 800 took it for the
  // battle button.
  const auto [bx, by] = WindowPixel(GetParam(), 360, 1080);
  const auto [ex, ey] = WindowPixel(GetParam(), 225, 675);
  const std::string script = fmt::format(
      "frames 30\n"
      "expect views.HomeView true\n"
      "click 0 0\n"
      "click {} {}\n"
      "frames 10\n"
      "expect state HOME_MENU\n"
      "click {} {}\n"
      "frames 30\n"
      "expect state PLAYING\n"
      "expect views.GameView true\n"
      "expect coins 50\n"
      "expect turret.attack 10\n"
      "tap GameView/UpgradeItem:ATK\n"
      "frames 2\n"
      "expect coins 40\n"
      "expect turret.attack 12.5\n"
      "quit\n",
      ex, ey, bx, by);
  BinaryResult r = RunScript(script);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "GamesPlayed"), "1");
}

// The quests pop-up from the home screen's achievements button: a daily quest claimed, the tabs
// switched and the pop-up closed, all by clicks at the controls' window pixels.
TEST_P(WindowRun, TheQuestsPopUpOpensClaimsADailyQuestAndCloses) {
  StoreReturningPlayer(data);
  BinaryResult r = RunScript(
      "frames 30\n"
      "expect quests.badge true\n"
      "tap achievementsButton\n"
      "frames 2\n"
      "expect views.QuestsPopUpController true\n"
      "expect views.DailyQuestsPopUpController true\n"
      "tap DailyQuestCell:LOGIN/claimButton\n"
      "frames 2\n"
      "expect quests.stars 10\n"
      "expect quests.badge false\n"
      "tap achievementsInActiveTabBtn\n"
      "frames 2\n"
      "expect views.AchievementsPopUpController true\n"
      "expect views.DailyQuestsPopUpController false\n"
      "tap questsCard/closePopUpBtn\n"
      "frames 2\n"
      "expect views.QuestsPopUpController false\n"
      "quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "CurrentDailyQuestStars"), "10");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowRun,
                         testing::Values(WindowSize{450, 800}, WindowSize{1280, 720}, WindowSize{400, 1000}),
                         SizeName);

class WindowPlay : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
    data = BinaryRunner::FreshDataDir();
  }
  std::string data;
};

// A player's window, no script: started, left to run, then closed (SDL turns the terminate signal
// into the same quit as the window's close button). Gold and the rest are as they were.
TEST_F(WindowPlay, APlainWindowClosedByThePlayerKeepsTheSave) {
  StoreReturningPlayer(data);
  const fs::path pidFile = fs::path(data) / "pid", log = fs::path(data) / "debug.log";
  const std::string inner = "echo $$ > " + Quote(pidFile.string()) + "; exec " + Quote(RINGWARDEN_BINARY) +
                            " --data " + Quote(data);
  const std::string cmd = kWindowPrefix + "sh -c " + Quote(inner) + " </dev/null >/dev/null 2>" + Quote((fs::path(data) / "err.txt").string());
  std::thread runner([&] { std::system(cmd.c_str()); });
  // Wait (bounded) until the window has drawn its first frames, then close it.
  pid_t pid = 0;
  for (int i = 0; i < 600; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!pid) std::ifstream(pidFile) >> pid;
    if (pid && ReadAll(log).find("window: first frame shown") != std::string::npos) break;
  }
  ASSERT_GT(pid, 0) << ReadAll(fs::path(data) / "err.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, SIGTERM);
  runner.join();
  EXPECT_NE(ReadAll(log).find("[info] quit"), std::string::npos) << "the game did not quit through its own path\n"
                                                                 << ReadAll(log);
  ExpectReturningPlayerKept(data);
}

// A player's window has no developer keys; --dev turns them on. G adds 10,000 gold after its 1 s
// tween.
TEST_F(WindowPlay, DeveloperKeysAnswerInTheWindowOnlyWithDev) {
  StoreReturningPlayer(data);
  const std::string file = (fs::path(data) / "keys.txt").string();
  std::ofstream(file, std::ios::binary) << "frames 10\nkey G\nkey Space\nframes 90\nexpect gold 777\nexpect state HOME_MENU\nquit\n";
  BinaryResult plain = RunInWindow(data, {"--data", data, "--script", file});
  EXPECT_EQ(plain.exitCode, 0) << plain.out << plain.err;

  std::ofstream(file, std::ios::binary) << "frames 10\nkey G\nframes 90\nexpect gold 10777\nquit\n";
  BinaryResult dev = RunInWindow(data, {"--data", data, "--dev", "--script", file});
  EXPECT_EQ(dev.exitCode, 0) << dev.out << dev.err;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "10777");
}

// Quiet by default: routine lines go to debug.log only; --verbose shows them on stderr too.
TEST_F(WindowPlay, StandardErrorShowsOnlyWarningsUnlessVerbose) {
  const std::string file = (fs::path(data) / "quiet.txt").string();
  std::ofstream(file, std::ios::binary) << "frames 30\nquit\n";
  BinaryResult quiet = RunInWindow(data, {"--data", data, "--script", file});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
  EXPECT_NE(ReadAll(fs::path(data) / "debug.log").find("[info] window: first frame shown"), std::string::npos);

  BinaryResult verbose = RunInWindow(data, {"--data", data, "--verbose", "--script", file});
  ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("[info] window: first frame shown"), std::string::npos) << verbose.err;
}

}  // namespace
