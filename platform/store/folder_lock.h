// One copy of the game per data folder: an advisory lock on a file of the folder, held for as
// long as the lock object lives. The system frees it when the process ends, however it ends, so
// a crash never leaves the folder locked.
#pragma once

#include <filesystem>
#include <memory>

namespace rr {

class FolderLock {
 public:
  enum class Outcome { Locked, HeldElsewhere, Unlockable };
  // Locks `folder`. Unlockable: no lock file can be made there (a read-only folder, where no
  // copy can write either); the lock then holds nothing.
  static std::unique_ptr<FolderLock> acquire(const std::filesystem::path& folder, Outcome& outcome);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace rr
