/*
 * Checks where log lines go: an in-memory tail, an optional file and standard error, each with its
 * own rules on what is kept. Tests write through the static Log and compare the tail with
 * Log::Recent, the file with FileText and standard error with StderrOf. Log's settings outlive a
 * test, so the fixture detaches the file and resets the echo and the tail afterwards.
 */
#include "engine/Log.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and process id keep tests that run at the same time out of each other's file.
    file = fs::path(::testing::TempDir()) /
           ("ringwarden-LogTest-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(getpid()) + ".log");
    // SetFile appends, so text left by an earlier run would break the exact comparisons.
    fs::remove(file);
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
  }
  void TearDown() override {
    // Log must let go of the file before it is removed below.
    Log::SetFile("");
    Log::SetEchoToStderr(true);
    Log::ClearRecent();
    fs::remove(file);
  }
  std::string FileText() const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path file;
};

TEST_F(LogTest, WritesLevelledLinesToTheTailAndTheFile) {
  Log::SetFile(file.string());
  Log::Info("started {}", 1);
  Log::Warning("odd {}", "thing");
  Log::Error("broken");
  const std::string expected = "[info] started 1\n[warning] odd thing\n[error] broken\n";
  EXPECT_EQ(Log::Recent(), expected);
  // Flushed per line: readable while the file is still open.
  EXPECT_EQ(FileText(), expected);
}

// What reaches standard error, caught by pointing file descriptor 2 at a file for the test.
std::string StderrOf(const std::function<void()>& write) {
  const fs::path path = fs::path(::testing::TempDir()) / ("ringwarden-LogTest-stderr-" + std::to_string(getpid()));
  // Flushed before the switch so that text buffered earlier goes to the real standard error and
  // not into the capture.
  std::fflush(stderr);
  // The duplicate keeps the original target open while descriptor 2 points at the file.
  const int saved = dup(STDERR_FILENO);
  std::FILE* capture = std::fopen(path.c_str(), "w");
  dup2(fileno(capture), STDERR_FILENO);
  write();
  // Flushed again before switching back, or buffered output of `write` would miss the capture.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::fclose(capture);
  std::ifstream in(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove(path);
  return text;
}

// A player's terminal shows what needs attention; debug.log keeps everything.
TEST_F(LogTest, StderrShowsWarningsAndErrorsUnlessVerbose) {
  Log::SetFile(file.string());
  Log::SetEchoToStderr(true);
  const auto writeAll = [] {
    Log::Info("routine");
    Log::Warning("odd");
    Log::Error("broken");
  };
  EXPECT_EQ(StderrOf(writeAll), "[warning] odd\n[error] broken\n");
  Log::SetVerbose(true);
  EXPECT_EQ(StderrOf(writeAll), "[info] routine\n[warning] odd\n[error] broken\n");
  Log::SetVerbose(false);
  // The verbose setting affects standard error only: the file has the info line of both runs.
  EXPECT_EQ(FileText(), "[info] routine\n[warning] odd\n[error] broken\n[info] routine\n[warning] odd\n[error] broken\n");
}

TEST_F(LogTest, SetFileAppendsAndEmptyPathStops) {
  {
    std::ofstream out(file);
    out << "earlier run\n";
  }
  Log::SetFile(file.string());
  Log::Info("this run");
  Log::SetFile("");
  Log::Info("not in the file");
  EXPECT_EQ(FileText(), "earlier run\n[info] this run\n");
}

TEST_F(LogTest, TailIsBoundedAndStartsAtALine) {
  const std::string filler(100, 'x');
  // A line has at most 7 + 4 + 1 + 100 + 1 = 113 bytes, and 2000 of them make about 225 KB, well
  // over the 64 KiB tail, so the oldest lines must go.
  for (int i = 0; i < 2000; ++i) Log::Info("{} {}", i, filler);
  const std::string& recent = Log::Recent();
  EXPECT_LE(recent.size(), 64u * 1024u);
  EXPECT_GT(recent.size(), 60u * 1024u);
  // Trimming drops whole lines; a cut at a plain byte count would usually leave part of a line at
  // the front.
  EXPECT_TRUE(recent.starts_with("[info] "));
  EXPECT_NE(recent.find("[info] 1999 "), std::string::npos);
  EXPECT_EQ(recent.find("[info] 0 "), std::string::npos);
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
  Log::SetFile(file.string());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) Log::Info("thread {} line {}", t, i);
    });
  }
  for (std::thread& th : threads) th.join();
  std::string text = FileText();
  size_t lines = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    // 14 is the length of "[info] thread ". Output of two threads mixed within a line would break
    // this prefix or the total of 4 * 200 = 800 lines.
    EXPECT_TRUE(text.compare(start, 14, "[info] thread ") == 0) << text.substr(start, end - start);
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, 800u);
}

// A damaged stored value of 20 MB once became a 20 MB line, and the file grew without a cap.
TEST_F(LogTest, LongMessagesAreCutAndTheFileIsRotatedAtItsLimit) {
  Log::SetFile(file.string());
  Log::Warning("value {}", std::string(20'000'000, 'x'));
  std::string text = FileText();
  // The 64 bytes leave room for the level in front and the note about the bytes cut off.
  EXPECT_LT(text.size(), Log::kLineLimit + 64);
  EXPECT_NE(text.find("more bytes)"), std::string::npos) << text.substr(0, 80);
  // A cut never splits a character: a three-byte one straddling the limit stays whole or goes.
  EXPECT_EQ(Log::Quote(std::string(199, 'a') + "\u20ac", 200), std::string(199, 'a') + "... (3 more bytes)");
  EXPECT_EQ(Log::Quote("short"), "short");

  // Starts again with an empty file, as the long line above would count towards the small limit.
  Log::SetFile("");
  fs::remove(file);
  Log::SetFile(file.string());
  Log::SetFileLimit(2000);
  // Lines of 14 to 16 bytes add up to 6290, so a limit of 2000 forces several rotations.
  for (int i = 0; i < 400; ++i) Log::Info("line {}", i);
  // The limit is static too; it is raised again before the assertions, which may leave the test
  // early.
  Log::SetFileLimit(5 * 1024 * 1024);
  const fs::path older = file.string() + ".1";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(file), 2000u);
  EXPECT_LE(fs::file_size(older), 2000u);
  text = FileText();
  EXPECT_NE(text.find("[info] line 399\n"), std::string::npos) << "the newest line is in the current file";
  Log::SetFile("");
  // TearDown removes only the current file, not the rotated one.
  fs::remove(older);
}

}  // namespace
}  // namespace engine
