/*
 * Answers the game's questions about the machine and the run, and does its file work inside one
 * data folder. Each file operation passes its name through dataFile and touches the disk only with
 * the path that returns, so the rules on names live in one place. Screen size, frame time and
 * random numbers are forwarded to objects held by reference, which must outlive this one. The
 * permissions and gallery pointers are filled at construction, and a null given later is replaced
 * by a default, so their accessors need no check.
 */
#include "platform/services/services.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/core/base64.h"
#include "platform/core/local_time.h"
#include "platform/core/random.h"
#include "platform/devices.h"
#include "platform/services/desktop_gallery.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace rr {

namespace {

namespace fs = std::filesystem;

// The desktop has no runtime permissions: everything is granted and a request has nothing to ask.
class DesktopPermissions : public Permissions {
 public:
  bool has(std::string_view) const override { return true; }
  void request(std::string_view) override {}
};

fs::path withoutTrailingSeparator(fs::path p) {
  // Iterating "/data/" ends in an empty component that "/data/x" lacks, so isWithin would reject
  // it; this turns it into "/data".
  if (!p.empty() && p.filename().empty()) p = p.parent_path();
  return p;
}

bool isWithin(const fs::path& inner, const fs::path& outer) {
  // Whole components are compared, so "/data2/x" is not within "/data" although the text begins
  // alike. Equal paths count as within.
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end();
}

}  // namespace

// operatingSystem() reads no member, so it can be called while the members are still being set up.
Services::Services(const VideoDevice& video, const Clock& clock, Random& random)
    : video_(video), frameClock_(clock), random_(random),
      permissions_(std::make_unique<DesktopPermissions>()),
      gallery_(std::make_unique<DesktopGallery>(fs::path{}, operatingSystem())) {}

// Defined here because the header only declares Gallery, and deleting one through unique_ptr needs
// the full type.
Services::~Services() = default;

int Services::screenWidth() const { return video_.screenWidth(); }
int Services::screenHeight() const { return video_.screenHeight(); }
float Services::deltaTime() const { return static_cast<float>(frameClock_.deltaSeconds()); }
int Services::randomRange(int a, int b) { return random_.range(a, b); }

std::optional<fs::path> Services::dataFile(std::string_view name) const {
  if (dataPath_.empty() || name.empty() || name.find('\0') != std::string_view::npos)
    return std::nullopt;
  fs::path relative{std::string(name)};
  if (relative.is_absolute() || relative.has_root_path()) return std::nullopt;
  // Refuses "a/../b" too, although it would end up inside the folder.
  for (const fs::path& part : relative)
    if (part == "..") return std::nullopt;

  fs::path full = (dataPath_ / relative).lexically_normal();
  // A link inside the folder may still lead out of it: compare the resolved paths.
  std::error_code ec;
  // weakly_canonical resolves links in the part of the path that exists and keeps the rest, so the
  // name of a file still to be created can be checked as well.
  fs::path base = withoutTrailingSeparator(fs::weakly_canonical(dataPath_, ec));
  if (ec) return std::nullopt;
  fs::path real = withoutTrailingSeparator(fs::weakly_canonical(full, ec));
  if (ec || !isWithin(real, base)) return std::nullopt;
  return full;
}

bool Services::fileExists(std::string_view name) const {
  auto p = dataFile(name);
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}

bool Services::deleteFile(std::string_view name) {
  auto p = dataFile(name);
  std::error_code ec;
  // fs::remove would also delete an empty folder, so anything but a regular file is turned away
  // first.
  if (!p || !fs::is_regular_file(*p, ec)) return false;
  return fs::remove(*p, ec) && !ec;
}

bool Services::copyFile(std::string_view from, std::string_view to) {
  auto source = dataFile(from);
  auto target = dataFile(to);
  std::error_code ec;
  if (!source || !target || !fs::is_regular_file(*source, ec)) return false;
  // copy_options::none fails when the target exists.
  return fs::copy_file(*source, *target, fs::copy_options::none, ec) && !ec;
}

bool Services::folderExists(std::string_view name) const {
  auto p = dataFile(name);
  std::error_code ec;
  return p && fs::is_directory(*p, ec);
}

bool Services::createFolder(std::string_view name) {
  auto p = dataFile(name);
  if (!p) return false;
  std::error_code ec;
  fs::create_directories(*p, ec);
  return fs::is_directory(*p, ec);
}

LocalDateTime Services::now() const {
  if (clock_) return clock_();
  std::tm tm = localTimeNow();
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string Services::operatingSystem() const {
#if defined(__unix__) || defined(__APPLE__)
  utsname u{};
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release + " " + u.machine;
  return "Unix";
#elif defined(_WIN32)
  return "Windows";
#else
  return "Unknown system";
#endif
}

std::optional<std::vector<uint8_t>> Services::base64Decode(std::string_view text) const {
  return rr::base64Decode(text);
}

void Services::setPermissions(std::unique_ptr<Permissions> p) {
  permissions_ = p ? std::move(p) : std::make_unique<DesktopPermissions>();
}

void Services::setGallery(std::unique_ptr<Gallery> g) {
  gallery_ = g ? std::move(g) : std::make_unique<DesktopGallery>(fs::path{}, operatingSystem());
}

}  // namespace rr
