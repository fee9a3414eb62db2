// What the fuzz harnesses share: a scratch folder of their own for the files they must write.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace rr::fuzz {

// A fresh folder, one per process: in memory where the system has such a folder (the harnesses
// write a file on every run), else under the temporary folder.
inline std::filesystem::path scratchFolder(const std::string& hint) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  auto dir = base / ("rr-fuzz-" + hint + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace rr::fuzz
