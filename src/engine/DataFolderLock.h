#pragma once
// One game per data folder: an advisory lock (flock) on "ringwarden.lock" in the folder, held for as
// long as the object lives. The kernel drops it when the process ends, however it ends, so a crash
// never leaves a stale lock behind; the empty file itself stays. Taken before anything in the
// folder is opened, so that a second copy stops having changed nothing.

#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "ringwarden.lock";

  // Takes the lock of folder without waiting. Throws StartupError naming the folder when another
  // process holds it (busy says what the holder is, e.g. "the game is already running on it") or
  // when the lock file can be neither created nor opened.
  DataFolderLock(const std::string& folder, const std::string& busy);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Holds folder's lock until the process ends (or until Release, or a Hold of another folder);
  // holding the same folder again is a no-op.
  static void Hold(const std::string& folder, const std::string& busy);
  static void Release();

 private:
  int fd = -1;
};

}  // namespace engine
