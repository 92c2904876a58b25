// The whole tutorial again, killed at three steps and started again each time: every restart picks
// the stored step up on its screen and the run ends where the uninterrupted one does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryRunner.h"

namespace {

// The lines of the whole-run script from the first line starting with `from` (or the start) up to
// and including the first one after it starting with `to` (or the end), without its checks of the
// crystals.
std::string Slice(const std::vector<std::string>& lines, const std::string& from, const std::string& to) {
  std::string out;
  bool in = from.empty();
  for (const std::string& line : lines) {
    if (!in && line.rfind(from, 0) == 0) in = true;
    if (!in) continue;
    if (line.rfind("quit", 0) == 0) break;
    // A restarted game draws its battles afresh: the crystals they drop differ from the
    // uninterrupted run's, the gifts do not.
    if (line.rfind("expect crystals", 0) != 0) out += line + "\n";
    if (!to.empty() && line.rfind(to, 0) == 0) return out;
  }
  return out;
}

TEST(TutorialKillRun, AKilledTutorialResumesAtTheSameStepsAndEndsInTheSameState) {
  std::ifstream in(std::string(RINGWARDEN_TEST_SCRIPTS) + "/tutorial_whole_run.txt");
  ASSERT_TRUE(in) << "tutorial_whole_run.txt";
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  const std::string kill = "frames 3\nkill\n";
  // Killed on the wave prize, on the achievement reward and in the research lab.
  const std::vector<std::string> parts = {
      Slice(lines, "", "tap TutorialStep_10/") + kill,
      "frames 30\nuntil tutorialOverlay 11 10\n" + Slice(lines, "tap TutorialStep_11/", "tap TutorialStep_15/") + kill,
      "frames 30\nuntil tutorialOverlay 16 10\n" + Slice(lines, "tap TutorialStep_16/", "tap TutorialStep_27/") + kill,
      "frames 30\ntap researchTab\nuntil tutorialOverlay 28 10\n" + Slice(lines, "tap TutorialStep_28/", "") +
          "expect cardSlots 2\nexpect isCardsUnlocked true\nexpect isResearchUnlocked true\nquit\n"};
  const std::string data = BinaryRunner::FreshDataDir();
  const std::vector<std::string> stepsAfter = {"11", "16", "28", "31"};
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string file = data + "/part" + std::to_string(i) + ".txt";
    std::ofstream(file, std::ios::binary) << parts[i];
    BinaryResult r = BinaryRunner::Run({"--headless", "--data", data, "--seed", "7", "--utc", "2026/03/02 14:05:09",
                                        "--script", file});
    ASSERT_TRUE(r.err.find("script line") == std::string::npos) << "part " << i << "\n" << r.err.substr(0, 2000);
    EXPECT_EQ(BinaryRunner::PrefsGet(data, "tutorialStepReached"), stepsAfter[i]) << "part " << i;
  }
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "50");
}

}  // namespace
