#include "platform/store/store_header.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rr {

namespace {

// The database header's fields (sqlite.org/fileformat.html): the versions of the file format
// that a reader and a writer must know, then the user version and the application id.
constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr size_t kWriteFormat = 18, kReadFormat = 19, kUserVersion = 60, kApplicationId = 68;
constexpr size_t kHeaderSize = 100;
constexpr unsigned kNewestFormat = 2;  // the write-ahead journal's

int32_t bigEndian32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<int32_t>(v);
}

}  // namespace

std::optional<std::string> newerWriterIn(std::string_view header) {
  if (header.size() < kHeaderSize || header.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  for (size_t at : {kWriteFormat, kReadFormat}) {
    unsigned format = static_cast<unsigned char>(header[at]);
    if (format > kNewestFormat) return "file format " + std::to_string(format);
  }
  int32_t version = bigEndian32(header, kUserVersion);
  if (bigEndian32(header, kApplicationId) == kStoreApplicationId && version > kStoreSchemaVersion)
    return "schema version " + std::to_string(version);
  return std::nullopt;
}

std::optional<std::string> newerWriterOf(const std::filesystem::path& file) {
  // Without blocking: the name may stand for a pipe or a device, which is no store either.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string header(kHeaderSize, '\0');
  bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              ::pread(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size());
  ::close(fd);
  return read ? newerWriterIn(header) : std::nullopt;
}

}  // namespace rr
