// The tutorial's research steps in the real window: clicks through SDL's event queue land on the
// controls the overlays point at, and the last gifts are paid once. The card steps by clicks too,
// through the guides to the close buttons between them, headless and at two window sizes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BinaryRunner.h"
#include "WindowRunner.h"

namespace {

using namespace window_run;

// The run starts at step 27 and goes to 31 through the buttons of overlays 27 to 30. Each tap
// waits until its own overlay is up, so a click cannot land on the one before it.
TEST(TutorialWindowRun, TheResearchStepsLeadToTheEndOfTheTutorialByClicks) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
  const std::string data = BinaryRunner::FreshDataDir();
  // A player who has reached the research lab in the tutorial.
  const std::vector<std::vector<std::string>> keys = {{"FirstData", "int", "1"},
                                                      {"tutorialStepReached", "int", "27"},
                                                      {"isResearchUnlocked", "int", "1"},
                                                      {"isCardsUnlocked", "int", "1"}};
  // Each value is written by a run of its own that has ended before the window opens, so the game
  // starts with all four stored. The ASSERT stops at the first write that fails and names its key.
  for (const auto& k : keys)
    ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", k[0], k[1], k[2]}).exitCode, 0) << k[0];

  const std::string file = (std::filesystem::path(data) / "window-script.txt").string();
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before the game is told to read it. Its gem and gold amounts are exact: a gift paid a
  // second time would push them past 50 and 1000.
  std::ofstream(file, std::ios::binary) << "frames 30\n"
                                           "tap researchTab\n"
                                           "until tutorialOverlay 27 5\n"
                                           "tap TutorialStep_27/executeTutorialStepBtn\n"
                                           "until tutorialOverlay 28 5\n"
                                           "expect crystals 100\n"
                                           "tap TutorialStep_28/executeTutorialStepBtn\n"
                                           "until tutorialOverlay 29 5\n"
                                           "tap TutorialStep_29/executeTutorialStepBtn\n"
                                           "until tutorialOverlay 30 5\n"
                                           "tap TutorialStep_30/executeTutorialStepBtn\n"
                                           "frames 5\n"
                                           "expect tutorialStep 31\n"
                                           "expect tutorialOverlay -1\n"
                                           "expect gems 50\n"
                                           "expect gold 1000\n"
                                           "quit\n";
  // The call blocks until the game has ended; an end by anything but a normal exit comes back as
  // -1 and so fails the check below.
  const BinaryResult r = RunInWindow(data, {"--data", data, "--window", WindowArg(WindowSize{450, 800}), "--script", file});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  // Read from the store once the process is gone, which shows that the step was saved and not just
  // held in memory.
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "tutorialStepReached"), "31");
}

class TutorialCardGuidesRun : public testing::TestWithParam<Front> {};

TEST_P(TutorialCardGuidesRun, TheCloseButtonsBetweenTheCardStepsArePointedAtAndTakeTheClick) {
  // The headless front has no window size, so it still runs on a machine without xvfb-run; the two
  // window fronts skip.
  if (GetParam().window && !HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string data = BinaryRunner::FreshDataDir();
  const std::vector<std::vector<std::string>> keys = {
      {"FirstData", "int", "1"}, {"tutorialStepReached", "int", "20"}, {"isCardsUnlocked", "int", "1"}};
  for (const auto& k : keys)
    ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", k[0], k[1], k[2]}).exitCode, 0) << k[0];
  // One script serves each front, so the card steps are held to the same expectations headless and
  // in both windows.
  const BinaryResult r =
      RunScriptAt(GetParam(), data, std::string(RINGWARDEN_TEST_SCRIPTS) + "/../e2e/scripts/tutorial_card_guides.txt");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err.substr(0, 3000);
  // The script has to carry the player from the stored step 20 to 26.
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "tutorialStepReached"), "26");
}

// The front's name becomes the test's suffix, as in Window450x800; googletest wants such names
// unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Fronts, TutorialCardGuidesRun, testing::ValuesIn(kFronts),
                         [](const testing::TestParamInfo<Front>& info) { return std::string(info.param.name); });

}  // namespace
