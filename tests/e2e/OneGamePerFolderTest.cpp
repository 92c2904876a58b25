// One game per data folder, through the binary: a second copy (headless or in the window) refuses
// to start and changes nothing while the first plays on; the prefs tool reads but does not write
// meanwhile; a store another program locks mid-session stops the game with a message and nothing
// more saved; another program's database at our file name is set aside as it is.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "BinaryRunner.h"
#include "WindowRunner.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of the folder with its bytes: what "changes nothing" compares.
std::map<std::string, std::string> Folder(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = ReadFile(e.path());
  return files;
}

// A place for scripts and output outside the data folder, which must stay as the game left it.
fs::path Scratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(::testing::TempDir()) /
                 ("rw-scratch-" + std::string(info->name()) + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// A headless game on a data folder driven through a pipe ("--script -"), started by fork and exec:
// it plays each command as its line arrives and waits for the next one meanwhile.
class RunningGame {
 public:
  // window: in a real window under a virtual X server, driven the same way.
  RunningGame(const std::string& data, const fs::path& errFile, bool window = false) {
    const std::string command = window_run::WindowCommand({"--data", data, "--dev", "--script", "-"});
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      for (int fd : {in[0], in[1], out[0], out[1], err}) close(fd);
      if (window) execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      execl(RINGWARDEN_BINARY, RINGWARDEN_BINARY, "--headless", "--data", data.c_str(), "--script", "-",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toGame = in[1];
    fromGame = out[0];
  }
  ~RunningGame() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (toGame >= 0) close(toGame);
    close(fromGame);
  }

  void Send(const std::string& lines) {
    ASSERT_EQ(write(toGame, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }
  // The next line the game prints (a "dump -"), or "" when it ends or 60 s pass first.
  std::string Line() {
    std::string line;
    char c = 0;
    pollfd p{fromGame, POLLIN, 0};
    while (poll(&p, 1, 60000) == 1 && read(fromGame, &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return "";
  }
  // Its exit status once it ends (closing its input ends the script with a quit), or -1 when it is
  // still running after 60 s.
  int Finish(bool closeInput = true) {
    if (closeInput && toGame >= 0) {
      close(toGame);
      toGame = -1;
    }
    for (int i = 0; i < 600; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }
  void Kill() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

 private:
  pid_t pid = -1;
  int toGame = -1;
  int fromGame = -1;
};

BinaryResult ScriptOutside(const fs::path& scratch, const std::string& data, const std::string& script,
                           bool window = false) {
  const fs::path file = scratch / "script.txt";
  std::ofstream(file, std::ios::binary) << script;
  if (!window) return BinaryRunner::Run({"--headless", "--data", data, "--script", file.string()});
  const fs::path out = scratch / "out.txt", err = scratch / "err.txt";
  const std::string cmd = window_run::WindowCommand({"--data", data, "--script", file.string()}) +
                          " </dev/null >" + window_run::Quote(out.string()) + " 2>" + window_run::Quote(err.string());
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

TEST(OneGamePerFolder, ASecondCopyRefusesAndChangesNothingWhileTheFirstPlaysOn) {
  const std::string data = BinaryRunner::FreshDataDir();
  const fs::path scratch = Scratch();
  RunningGame first(data, scratch / "first-err.txt");
  first.Send("frames 2\nkey G\nframes 2\ndump -\n");
  ASSERT_NE(first.Line(), "") << ReadFile(scratch / "first-err.txt");

  // The first game waits for its next line: the folder is still while the second copy tries.
  const auto before = Folder(data);
  const std::string busy =
      data + " is in use by another copy of the game, which is already running; nothing was changed";
  BinaryResult second = ScriptOutside(scratch, data, "frames 2\nkey G\nkey G\nquit\n");
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_EQ(second.err, "ringwarden: " + busy + "\n");
  if (window_run::HaveXvfb()) {
    BinaryResult inWindow = ScriptOutside(scratch, data, "frames 2\nkey G\nquit\n", true);
    EXPECT_EQ(inWindow.exitCode, 2) << inWindow.err;
    EXPECT_NE(inWindow.err.find(busy), std::string::npos) << inWindow.err;
  }
  EXPECT_EQ(Folder(data), before) << "not even the debug log";

  // The prefs tool reads the running game's store, and refuses to write under it.
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "10000");
  BinaryResult dump = BinaryRunner::Run({"--data", data, "prefs", "dump"});
  EXPECT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find("\"Gold\""), std::string::npos) << dump.out;
  BinaryResult set = BinaryRunner::Run({"--data", data, "prefs", "set", "Gold", "float", "5"});
  EXPECT_EQ(set.exitCode, 2);
  EXPECT_TRUE(OneLine(set.err)) << set.err;
  EXPECT_NE(set.err.find(data + " is in use by the running game"), std::string::npos) << set.err;

  // The first game's session is whole: its own gains, none of the second copy's.
  first.Send("key G\nframes 2\n");
  EXPECT_EQ(first.Finish(), 0) << ReadFile(scratch / "first-err.txt");
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "20000");

  // Ended, even by a kill, the folder is free for the next game.
  RunningGame killed(data, scratch / "killed-err.txt");
  killed.Send("frames 2\ndump -\n");
  ASSERT_NE(killed.Line(), "");
  killed.Kill();
  BinaryResult next = ScriptOutside(scratch, data, "frames 2\nexpect gold 20000\nquit\n");
  EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
  fs::remove_all(scratch);
}

// Another program (a database browser, a backup tool) holds the store's write lock mid-session: the
// game stops at once with one line and exit 2, saving nothing more; what it saved before is there.
TEST(OneGamePerFolder, AStoreLockedMidSessionStopsTheGameWithNothingMoreSaved) {
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "in the window" : "headless");
    if (window && !window_run::HaveXvfb()) continue;
    const std::string data = BinaryRunner::FreshDataDir();
    const fs::path scratch = Scratch();
    RunningGame game(data, scratch / "err.txt", window);
    game.Send("frames 2\nkey G\nkey Q\nframes 2\ndump -\n");
    ASSERT_NE(game.Line(), "") << ReadFile(scratch / "err.txt");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A gain now cannot be stored; neither may anything after it (the quit's save included).
    game.Send("key G\nframes 30\ndump -\nkey Q\nquit\n");
    EXPECT_EQ(game.Line(), "") << "the game stopped in the frame that lost the write";
    const int status = game.Finish(false);
    sqlite3_close(other);
    EXPECT_EQ(status, 2);
    const std::string err = ReadFile(scratch / "err.txt");
    EXPECT_EQ(err, "ringwarden: " + data + "/prefs.sqlite cannot be written (it is in use by another program); " +
                       "the game stopped and saved nothing more (what was saved before is kept)\n");
    EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "10000");
    EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gem"), "40") << "the gem key after the lock changed nothing";

    // Once the other program lets go, the game plays on from the saved state.
    BinaryResult next = ScriptOutside(scratch, data, "frames 2\nexpect gold 10000\nkey G\nquit\n");
    EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
    EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "20000");
    fs::remove_all(scratch);
  }
}

TEST(OneGamePerFolder, AnotherProgramsDatabaseIsSetAsideByteForByte) {
  const std::string data = BinaryRunner::FreshDataDir();
  const fs::path scratch = Scratch();
  const std::string store = data + "/prefs.sqlite";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('Ann', '123');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string bytes = ReadFile(store);

  BinaryResult dump = BinaryRunner::Run({"--data", data, "prefs", "dump"});
  EXPECT_EQ(dump.exitCode, 2);
  EXPECT_EQ(dump.err,
            "ringwarden: " + store + " is not a preference store (it holds table 'contacts'); nothing was changed\n");

  BinaryResult run = ScriptOutside(scratch, data, "frames 2\nexpect remainRetrive 5\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().starts_with("prefs.sqlite.foreign-")) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), bytes) << "no table added, no journal switch";
  const std::string log = ReadFile(data + "/debug.log");
  size_t lines = 0;
  for (size_t at = log.find("is not a preference store"); at != std::string::npos;
       at = log.find("is not a preference store", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << "one log line: " << log;
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "RemainRetrive"), "5") << "the game started with an empty store of its own";
  fs::remove_all(scratch);
}

}  // namespace
