// A disk of a few hundred kilobytes for the tests of a full disk: a tmpfs mounted in a child
// process's own mount namespace, so that nothing outside the child sees it and it goes with the
// child. Needs the right to mount (root, or unprivileged user namespaces); without it the test
// is skipped.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rr::test {

// The child's status when no disk could be made.
inline constexpr int kNoSmallDisk = 77;

namespace detail {
inline bool writeWhole(const char* file, const std::string& text) {
  int fd = ::open(file, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

inline bool ownMountNamespace() {
  if (::unshare(CLONE_NEWNS) == 0) return true;
  // Without root: a user namespace of our own, in which we are root.
  const std::string uid = std::to_string(::geteuid()), gid = std::to_string(::getegid());
  return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
         writeWhole("/proc/self/setgroups", "deny") &&
         writeWhole("/proc/self/uid_map", "0 " + uid + " 1") &&
         writeWhole("/proc/self/gid_map", "0 " + gid + " 1");
}
}  // namespace detail

// Runs `body` in a child with an empty tmpfs of `kilobytes` at `mountPoint` (an existing empty
// folder) and returns its exit status: body's answer, kNoSmallDisk, or -1 when it did not exit.
inline int onSmallDisk(const std::filesystem::path& mountPoint, int kilobytes,
                       const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    if (!detail::ownMountNamespace() ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, size.c_str()) != 0)
      ::_exit(kNoSmallDisk);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Fills the disk of `folder` with a file there, `filler`, until no byte more fits.
inline void fillDisk(const std::filesystem::path& filler) {
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::vector<char> block(4096, 'f');
  for (size_t size = block.size(); size > 0;)
    if (::write(fd, block.data(), size) < 0) size /= 2;
  ::close(fd);
}

}  // namespace rr::test
