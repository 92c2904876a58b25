#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "engine/StartupError.h"

namespace engine {

namespace {

std::unique_ptr<DataFolderLock> held;
std::string heldFolder;

}  // namespace

DataFolderLock::DataFolderLock(const std::string& folder, const std::string& busy) {
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  int error = fd < 0 ? errno : 0;
  // flock needs no write access: a lock file left by an earlier run still serves in a folder that
  // has become read-only (the store then says what is wrong with it).
  if (fd < 0 && (error == EACCES || error == EROFS)) {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno != ENOENT) error = errno;
  }
  if (fd < 0) {
    if (error == EACCES || error == EROFS)
      throw StartupError(
          fmt::format("cannot use the data folder {}: it is read-only (cannot create {})", folder, path));
    throw StartupError(fmt::format("cannot use the data folder {}: cannot open {}: {}", folder, path,
                                   std::strerror(error)));
  }
  int rc = 0;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    error = errno;
    close(fd);
    fd = -1;
    if (error == EWOULDBLOCK) throw StartupError(fmt::format("{} {}; nothing was changed", folder, busy));
    throw StartupError(fmt::format("cannot lock the data folder {} ({}): {}", folder, path, std::strerror(error)));
  }
}

DataFolderLock::~DataFolderLock() {
  if (fd >= 0) close(fd);  // closing the only descriptor drops the lock
}

void DataFolderLock::Hold(const std::string& folder, const std::string& busy) {
  if (held && heldFolder == folder) return;
  // A second lock of the same folder in this process would block on the first one.
  Release();
  held = std::make_unique<DataFolderLock>(folder, busy);
  heldFolder = folder;
}

void DataFolderLock::Release() {
  held.reset();
  heldFolder.clear();
}

}  // namespace engine
