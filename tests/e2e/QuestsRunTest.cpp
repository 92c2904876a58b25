// A returning player finishes a battle; its kills complete the daily kill quest, whose claim and
// the login's fill the first star chest, which opens once for its gold and gems. The store keeps
// the stars and the day.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "BinaryRunner.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoredValues.h"

namespace fs = std::filesystem;

namespace {

// Every state the script wrote with `dump -` (one JSON object a line), in order.
std::vector<nlohmann::json> Dumps(const std::string& out) {
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;
    nlohmann::json d = nlohmann::json::parse(line, nullptr, false);
    if (!d.is_discarded()) dumps.push_back(d);
  }
  return dumps;
}

}  // namespace

TEST(QuestsRun, ABattlesKillsReachTheDailyQuestWhoseClaimOpensTheFirstChest) {
  const std::string data = BinaryRunner::FreshDataDir();
  // Past the tutorial, no revive left (the battle goes straight to its result), and earlier
  // battles today killed 180 of the daily quest's 200.
  for (const auto& [key, type, value] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"tutorialStepReached", "int", "31"}, {"RemainRetrive", "int", "0"}, {"FirstData", "int", "1"},
           {"currentDailyQuestStartTime", "string", "2026/03/02 09:00:00"}})
    ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", key, type, value}).exitCode, 0) << key;
  engine::Prefs::Open((fs::path(data) / "prefs.sqlite").string());
  StoredValues::SetVector3("DAILY_QUEST_KILL_MONSTERS", {180, 0, 0});
  engine::Prefs::Close();

  BinaryResult run = BinaryRunner::Run({"--headless", "--data", data, "--seed", "3", "--utc", "2026/03/02 14:05:09",
                                        "--script", std::string(RINGWARDEN_TEST_SCRIPTS) + "/../e2e/scripts/quests_battle_chest.txt"});
  ASSERT_EQ(run.exitCode, 0) << run.out.substr(0, 3000) << run.err.substr(0, 3000);
  const std::vector<nlohmann::json> dumps = Dumps(run.out);
  ASSERT_EQ(dumps.size(), 3u) << run.out.substr(0, 2000);
  const int killed = dumps[0]["killed"].get<int>();
  EXPECT_GE(killed, 20) << "the battle must finish the quest";
  EXPECT_EQ(dumps[0]["quests"]["progress"]["KILL_MONSTERS"], std::min(180 + killed, 200))
      << "the battle's kills, up to the target";
  EXPECT_EQ(dumps[1]["quests"]["progress"]["FINISH_BATTLE"], 1);
  EXPECT_EQ(dumps[1]["quests"]["claimable"], (nlohmann::json{"LOGIN", "KILL_MONSTERS"}));
  EXPECT_TRUE(dumps[1]["quests"]["badge"].get<bool>());
  const double goldBefore = dumps[1]["gold"].get<double>();
  const int gemsBefore = dumps[1]["gems"].get<int>();
  EXPECT_EQ(dumps[2]["gold"].get<double>(), goldBefore + 500);
  EXPECT_EQ(dumps[2]["gems"].get<int>(), gemsBefore + 5);
  EXPECT_EQ(dumps[2]["quests"]["claimable"], nlohmann::json::array()) << "both quests paid";
  EXPECT_EQ(dumps[2]["quests"]["chests"], (nlohmann::json{true, false, false, false, false}));

  EXPECT_EQ(BinaryRunner::PrefsGet(data, "CurrentDailyQuestStars"), "20");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "currentDailyQuestStartTime"), "2026/03/02 09:00:00") << "the same day";
}
