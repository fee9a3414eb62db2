#include "platform/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rr {

namespace {

// Sorts a failure to open or lock the lock file by what the game does about it.
FolderLock::Outcome outcomeOf(int error, const std::filesystem::path& folder) {
  if (error == EWOULDBLOCK) return FolderLock::Outcome::HeldElsewhere;
  if (error == ENOSPC || error == EDQUOT) return FolderLock::Outcome::NoRoom;
  // A folder that cannot be written (or made) holds no store that any copy could change.
  if (error == ENOENT || ::access(folder.c_str(), W_OK) != 0) return FolderLock::Outcome::Unlockable;
  return FolderLock::Outcome::Failed;
}

}  // namespace

std::filesystem::path FolderLock::fileIn(const std::filesystem::path& folder) {
  return folder / "settings.lock";
}

std::unique_ptr<FolderLock> FolderLock::acquire(const std::filesystem::path& folder,
                                                Outcome& outcome, std::string* why) {
  std::filesystem::path file = fileIn(folder);
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // flock, not fcntl: its lock belongs to this open file, so a second engine in the same
  // process is refused as well.
  int error = fd < 0 ? errno : ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? errno : 0;
  if (error != 0) {
    if (fd >= 0) ::close(fd);
    outcome = outcomeOf(error, folder);
    if (why) *why = std::strerror(error);
    return nullptr;
  }
  outcome = Outcome::Locked;
  return std::unique_ptr<FolderLock>(new FolderLock(fd, std::move(file)));
}

bool FolderLock::stillHeld() const {
  struct stat held {}, named {};
  if (::fstat(fd_, &held) != 0 || ::stat(file_.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file frees the lock
}

}  // namespace rr
