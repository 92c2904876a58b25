// The start-up branches of the tutorial for players who come back, through the driver from a
// prepared data folder, headless and in the real window at two sizes: a best wave of 1-14 skips to
// the cards' step, one of 15 or more to the closing gifts with the chest, a slot and both tabs; a
// finished tutorial and a stored step out of the chain start the normal game. A tutorial whose
// start was never logged (the analytics gate never opened in its runs) logs it now, once.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BinaryRunner.h"
#include "WindowRunner.h"

namespace {

using window_run::Front;

// The stored best waves as the game encodes an int array: type code 1, then little-endian words,
// in Base64.
std::string IntArrayText(const std::vector<int>& values) {
  std::vector<uint8_t> bytes{1};
  for (int v : values)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct Returning {
  const char* name;
  int bestWave;
  const char* storedStep;  // as `prefs set tutorialStepReached int` takes it
  const char* script;      // after the start-up frames
  const char* stepAfter;
  const char* gems;
  bool startLogged;  // "isTutorialStarted" stored already
  int startedEvents, finishedEvents;
};

// Each script also proves the player is not stuck: the tab bar is up and the Factory opens.
const char* const kOpenFactory = "expect views.BottomHomeTab true\ntap factoryTab\nframes 20\nexpect views.FactoryView true\n";

const Returning kCases[] = {
    {"BestWave5GoesToTheCards", 5, "0", "expect tutorialStep 19\nexpect tutorialOverlay -1\nexpect isCardsUnlocked false\n",
     "19", "0", false, 1, 0},
    {"BestWave20GetsTheClosingGifts", 20, "0",
     "expect tutorialOverlay 30\nexpect isCardsUnlocked true\nexpect isResearchUnlocked true\nexpect cardSlots 2\n"
     "tap TutorialStep_30/executeTutorialStepBtn\nframes 90\nexpect tutorialStep 31\nexpect gems 50\nexpect gold 1000\n"
     "expect crystals 200\nexpect tutorialOverlay -1\n",
     "31", "50", false, 1, 1},
    {"AFinishedTutorialStartsTheNormalGame", 20, "31", "expect tutorialOverlay -1\nwait 2\nexpect tutorialOverlay -1\n",
     "31", "0", true, 0, 0},
    {"AStepOutOfTheChainReadsAsFinished", 3, "99", "expect tutorialStep 31\nexpect tutorialOverlay -1\n", "31", "0", false, 1, 0},
};

class TutorialStartupRun : public testing::TestWithParam<Front> {};

TEST_P(TutorialStartupRun, ReturningPlayersStartWhereTheirBestWavePutsThem) {
  if (GetParam().window && !window_run::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  for (const Returning& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string data = BinaryRunner::FreshDataDir();
    const std::vector<std::vector<std::string>> keys = {{"FirstData", "int", "1"},
                                                        {"tutorialStepReached", "int", c.storedStep},
                                                        {"BestWaveList", "string", IntArrayText({c.bestWave, 0, 0, 0, 0, 0})},
                                                        {"isTutorialStarted", "int", c.startLogged ? "1" : "0"}};
    for (const auto& k : keys)
      ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", k[0], k[1], k[2]}).exitCode, 0) << k[0];
    const std::string file = (std::filesystem::path(data) / "startup.txt").string();
    std::ofstream(file, std::ios::binary) << "frames 30\n" << c.script << kOpenFactory << "quit\n";
    const BinaryResult r = window_run::RunScriptAt(GetParam(), data, file);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err.substr(0, 3000);
    EXPECT_EQ(BinaryRunner::PrefsGet(data, "tutorialStepReached"), c.stepAfter);
    EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), c.gems);
    const std::string analytics = window_run::ReadAll(std::filesystem::path(data) / "analytics.jsonl");
    EXPECT_EQ(Count(analytics, "\"TUTORIAL_STARTED\""), c.startedEvents) << analytics;
    EXPECT_EQ(Count(analytics, "\"TUTORIAL_FINISHED\""), c.finishedEvents) << analytics;
  }
}

INSTANTIATE_TEST_SUITE_P(Fronts, TutorialStartupRun, testing::ValuesIn(window_run::kFronts),
                         [](const testing::TestParamInfo<Front>& info) { return std::string(info.param.name); });

}  // namespace
