/*
 * Runs the analytics service from its dependency check to the lines it leaves on disk. An event is
 * written only after a check has answered Available, so the tests that expect output begin with
 * Check(), which polls the main-thread queue until the answer arrives. They then log events and
 * read back the file in the fixture's data folder, or count messages in the recent log when events
 * are refused. The UTC clock is set by hand, which makes the time text exact.
 */
#include "engine/services/AnalyticsService.h"

#include <filesystem>
#include <optional>

#include "ServicesTestSupport.h"

using engine::AnalyticsService;
using Status = engine::AnalyticsService::DependencyStatus;

class AnalyticsServiceTest : public ServicesTestBase {
 protected:
  // Runs a dependency check to its answer and returns it.
  std::optional<Status> Check() {
    // The callback writes to this local by reference, so it has to run before the function
    // returns. If no answer comes, the empty optional fails the caller's comparison with a Status.
    std::optional<Status> answer;
    AnalyticsService::CheckAndFixDependenciesAsync([&](Status s) { answer = s; });
    // Stops one poll short, so an early answer is caught before the last poll has to deliver it.
    Polls(AnalyticsService::kDependencyCheckFrames - 1);
    EXPECT_FALSE(answer) << "the answer comes after the check's frames, not before";
    Polls(1);
    return answer;
  }
};

TEST_F(AnalyticsServiceTest, WritesOneJsonLinePerEventWithTheUtcText) {
  ASSERT_EQ(Check(), Status::Available);
  ASSERT_NE(AnalyticsService::DefaultInstance(), nullptr);

  EXPECT_TRUE(AnalyticsService::LogEvent("BATTLE_STARTED"));
  // The 999 ms show that the time text drops fractions and does not round: 23:59:58.999 is written
  // as 23:59:58.
  engine::Clock::SetUtc(At(2025, 12, 31, 23, 59, 58) + std::chrono::milliseconds(999));
  EXPECT_TRUE(AnalyticsService::LogEvent("GAME_ENDED", "WORLD_LEVEL_REACHED", "0_12"));
  engine::Clock::SetUtc(At(2024, 2, 29, 7, 5, 9));
  // The quote, the newline and the backslash must all be escaped. A raw newline would split this
  // event over two lines of the file.
  EXPECT_TRUE(AnalyticsService::LogEvent("odd \"name\"\n", "p", "back\\slash"));

  EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{
                                  R"({"event":"BATTLE_STARTED","utc":"2024/05/01 12:00:00"})",
                                  R"({"event":"GAME_ENDED","params":{"WORLD_LEVEL_REACHED":"0_12"},"utc":"2025/12/31 23:59:58"})",
                                  R"({"event":"odd \"name\"\n","params":{"p":"back\\slash"},"utc":"2024/02/29 07:05:09"})",
                              }));
}

TEST_F(AnalyticsServiceTest, EventsBeforeAnAvailableAnswerAreDropped) {
  EXPECT_FALSE(AnalyticsService::LogEvent("EARLY"));
  // The answer is chosen before the check starts, so the check takes its whole course and still
  // leaves no instance.
  AnalyticsService::SetDependencyAnswer(Status::UnavailableMissing);
  EXPECT_EQ(Check(), Status::UnavailableMissing);
  EXPECT_EQ(AnalyticsService::DefaultInstance(), nullptr);
  EXPECT_FALSE(AnalyticsService::LogEvent("STILL_NOT_READY"));
  EXPECT_TRUE(AnalyticsLines().empty());
  // EARLY and STILL_NOT_READY were both refused, yet they share one log line.
  EXPECT_EQ(CountInLog("before the service is ready"), 1) << "reported once, not per event";
}

TEST_F(AnalyticsServiceTest, AnswerPendingAcrossAResetIsIgnored) {
  bool answered = false;
  AnalyticsService::CheckAndFixDependenciesAsync([&](Status) { answered = true; });
  AnalyticsService::Reset();
  // One poll more than a check needs, so a callback that survived the reset would have run by now.
  Polls(AnalyticsService::kDependencyCheckFrames + 1);
  EXPECT_FALSE(answered);
  EXPECT_EQ(AnalyticsService::DefaultInstance(), nullptr);
}

// A file that cannot be opened or written costs one debug-log line, never the game.
TEST_F(AnalyticsServiceTest, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
  ASSERT_EQ(Check(), Status::Available);
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> prepare;  // given the folder to use
    const char* message;
  };
  const std::vector<Case> cases = {
      {"missing folder", [](const std::filesystem::path&) {}, "cannot open"},
      {"file name taken by a folder",
       [](const std::filesystem::path& folder) {
         // A folder under the file's own name makes opening fail although the data folder itself
         // exists.
         std::filesystem::create_directories(folder / AnalyticsService::kFileName);
       },
       "cannot open"},
      {"full disk",
       [](const std::filesystem::path& folder) {
         std::filesystem::create_directories(folder);
         // On Linux /dev/full opens normally and fails on writing with "no space left", which
         // reaches the write error without filling a disk.
         std::filesystem::create_symlink("/dev/full", folder / AnalyticsService::kFileName);
       },
       "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Log::ClearRecent();
    std::filesystem::path folder = dataDir / "case" / c.what;
    c.prepare(folder);
    // A new folder must also allow a new report: each case expects one line again, although the
    // case before has already used up its own.
    AnalyticsService::SetDataFolder(folder.string());
    EXPECT_FALSE(AnalyticsService::LogEvent("A"));
    EXPECT_FALSE(AnalyticsService::LogEvent("B", "p", "v"));
    EXPECT_EQ(CountInLog("Analytics: " + std::string(c.message)), 1) << engine::Log::Recent();
  }

  // A usable folder again: logging resumes.
  AnalyticsService::SetDataFolder(dataDir.string());
  EXPECT_TRUE(AnalyticsService::LogEvent("BACK"));
  // Only BACK is here, because the failed cases used folders of their own.
  EXPECT_EQ(AnalyticsLines().size(), 1u);
}

TEST_F(AnalyticsServiceTest, NoDataFolderDropsEventsWithOneLine) {
  ASSERT_EQ(Check(), Status::Available);
  AnalyticsService::SetDataFolder("");
  // Without a folder the path stays empty, so no file is created in the working directory.
  EXPECT_EQ(AnalyticsService::FilePath(), "");
  EXPECT_FALSE(AnalyticsService::LogEvent("A"));
  EXPECT_FALSE(AnalyticsService::LogEvent("B"));
  EXPECT_EQ(CountInLog("no data folder"), 1);
}

// A long session once grew analytics.jsonl without end: past the size it moves to .1.
TEST_F(AnalyticsServiceTest, TheFileIsRotatedOnceItReachesTheLimit) {
  ASSERT_EQ(Check(), Status::Available);
  // The analytics file shares the log's size limit. An event here takes 72 or 73 bytes with its
  // newline, so 60 of them make about 4,370 bytes and the file has to rotate more than once.
  engine::Log::SetFileLimit(1000);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(AnalyticsService::LogEvent("EVENT_NUMBER", "i", std::to_string(i)));
  // The limit goes back to 5 MiB before the checks below, because a failing ASSERT leaves the test
  // at once.
  engine::Log::SetFileLimit(5 * 1024 * 1024);
  const std::filesystem::path path = AnalyticsService::FilePath();
  const std::filesystem::path older = path.string() + ".1";
  ASSERT_TRUE(std::filesystem::exists(older));
  EXPECT_LE(std::filesystem::file_size(path), 1000u);
  EXPECT_LE(std::filesystem::file_size(older), 1000u);
  const std::vector<std::string> lines = AnalyticsLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("\"59\""), std::string::npos) << "the newest event is in the current file";
  std::filesystem::remove(older);
}
