/*
 * Checks that one process at a time can hold a data folder, using forked children as the second
 * copy of the game. A lock is either an object that frees the folder when its scope ends, or one
 * held for the process by Hold until Release. The folder is new for each test, and the lock file
 * in it may outlive the lock.
 */
#include "engine/DataFolderLock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/StartupError.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

class DataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rw-lock-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, which is why the pattern is a mutable string.
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override {
    // Runs after tests that hold nothing too, so Release has to accept that.
    DataFolderLock::Release();
    // One test takes away the write permission, without which the lock file could not be deleted.
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  // Whether a fresh process could take the lock now (a lock is per open file, and a child's
  // attempt is what a second copy of the game would do).
  bool FreeForAnotherProcess() const {
    const pid_t child = fork();
    if (child == 0) {
      try {
        // A lock object and not Hold: the child inherits the parent's memory, where Hold may
        // already count this folder as held. Both ways out use _exit, so the child never reaches
        // TearDown and cannot delete the parent's folder.
        DataFolderLock lock(dir.string(), "busy");
        _exit(0);
      } catch (const StartupError&) {
        _exit(3);
      }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  fs::path dir;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndFreeOnceItEnds) {
  {
    DataFolderLock first(dir.string(), "is in use by another copy of the game");
    EXPECT_TRUE(fs::exists(dir / DataFolderLock::kFileName));
    EXPECT_FALSE(FreeForAnotherProcess());
    // A second lock is refused within the same process as well, with the folder named in the
    // message.
    EXPECT_THAT([&] { DataFolderLock second(dir.string(), "is in use by another copy of the game"); },
                ThrowsMessage<StartupError>(
                    HasSubstr(dir.string() + " is in use by another copy of the game; nothing was changed")));
  }
  EXPECT_TRUE(FreeForAnotherProcess());

  // Held for the process: again on the same folder is no second lock; another folder moves it.
  DataFolderLock::Hold(dir.string(), "busy");
  DataFolderLock::Hold(dir.string(), "busy");
  EXPECT_FALSE(FreeForAnotherProcess());
  const fs::path other = dir / "other";
  fs::create_directories(other);
  // Moving to the other folder has to free the first, which is the one the next line tries.
  DataFolderLock::Hold(other.string(), "busy");
  EXPECT_TRUE(FreeForAnotherProcess());
  DataFolderLock::Release();
}

TEST_F(DataFolderLockTest, ADeadHolderLeavesNoStaleLock) {
  const pid_t child = fork();
  if (child == 0) {
    DataFolderLock::Hold(dir.string(), "busy");
    _exit(0);  // no destructor runs, as in a crash
  }
  int status = 0;
  // The child must have ended before the attempt, or its lock could still be in force.
  waitpid(child, &status, 0);
  EXPECT_TRUE(FreeForAnotherProcess());
}

TEST_F(DataFolderLockTest, AReadOnlyFolderWorksWithAnEarlierLockFileAndSaysSoWithout) {
  // Root passes the permission bits, so the refusal expected below would not come.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only folders";
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THAT([&] { DataFolderLock lock(dir.string(), "busy"); },
              ThrowsMessage<StartupError>(
                  HasSubstr("cannot use the data folder " + dir.string() + ": it is read-only")));
  // The refused attempt has left no lock file behind.
  EXPECT_TRUE(fs::is_empty(dir));

  fs::permissions(dir, fs::perms::owner_all);
  { DataFolderLock make(dir.string(), "busy"); }
  // The lock file made above stays when its lock ends. Without write permission on the folder no
  // file can be created, but one already there can still be opened.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  DataFolderLock lock(dir.string(), "busy");
  // The lock taken in a read-only folder is a real one that keeps other processes out.
  EXPECT_FALSE(FreeForAnotherProcess());
}

}  // namespace
}  // namespace engine
