// One copy of the game per data folder: an advisory lock on a file of the folder, held for as
// long as the lock object lives. The system frees it when the process ends, however it ends, so
// a crash never leaves the folder locked.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace rr {

class FolderLock {
 public:
  enum class Outcome {
    Locked,
    HeldElsewhere,
    // No lock file can be made there (a read-only folder, where no copy can write either); the
    // lock then holds nothing.
    Unlockable,
    // The disk is full: no lock file can be made until there is room.
    NoRoom,
    // The folder can be written but the lock cannot be taken (the lock file is a folder, the
    // file system refuses locks): `why` says what failed.
    Failed,
  };
  // Locks `folder`. `why`, when given, receives the system's reason for NoRoom and Failed.
  static std::unique_ptr<FolderLock> acquire(const std::filesystem::path& folder, Outcome& outcome,
                                             std::string* why = nullptr);
  static std::filesystem::path fileIn(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // False once the lock's file is no longer the one under its name (its folder was deleted, or
  // the file replaced): another copy could lock the folder now.
  bool stillHeld() const;

 private:
  FolderLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
  int fd_ = -1;
  std::filesystem::path file_;
};

}  // namespace rr
