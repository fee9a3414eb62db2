#include "platform/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace rr {

std::unique_ptr<FolderLock> FolderLock::acquire(const std::filesystem::path& folder,
                                                Outcome& outcome) {
  std::filesystem::path file = folder / "settings.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    outcome = Outcome::Unlockable;
    return nullptr;
  }
  // flock, not fcntl: its lock belongs to this open file, so a second engine in the same
  // process is refused as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    outcome = errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unlockable;
    ::close(fd);
    return nullptr;
  }
  outcome = Outcome::Locked;
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file frees the lock
}

}  // namespace rr
