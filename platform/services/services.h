// Application services for the game: frame rate and vsync, quit, screen size, frame time, random
// integers, the data folder and its files, local time, the system's description, Base64, the
// runtime permissions, the gallery, screen capture requests, routines and the log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

class VideoDevice;
class Clock;
class Random;
class Gallery;

struct LocalDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Runtime permissions. The desktop grants every permission; tests use their own.
class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool has(std::string_view permission) const = 0;
  virtual void request(std::string_view permission) = 0;
};

class Services {
 public:
  // Screen size, frame time and random integers come from the devices and the run's generator.
  Services(const VideoDevice& video, const Clock& clock, Random& random);
  ~Services();

  void setTargetFrameRate(int fps) { targetFps_ = fps; }
  int targetFrameRate() const { return targetFps_; }
  void setVSyncCount(int n) { vsync_ = n; }
  int vSyncCount() const { return vsync_; }

  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  int screenWidth() const;
  int screenHeight() const;
  // Seconds since the previous frame (exactly one frame period headless).
  float deltaTime() const;
  // Integer in [a, b); a == b gives a.
  int randomRange(int a, int b);

  const std::filesystem::path& dataPath() const { return dataPath_; }
  void setDataPath(std::filesystem::path p) { dataPath_ = std::move(p); }
  // Files of the data folder, by a name relative to it. Names that would leave the folder
  // (empty, absolute, "..", or through a link that points outside) are refused: the query
  // answers false and writes do nothing. No data folder set refuses every name.
  bool fileExists(std::string_view name) const;
  bool deleteFile(std::string_view name);
  // Copies without overwriting an existing target.
  bool copyFile(std::string_view from, std::string_view to);
  bool folderExists(std::string_view name) const;
  bool createFolder(std::string_view name);
  // The data-folder path of a name, or nullopt when it would leave the folder.
  std::optional<std::filesystem::path> dataFile(std::string_view name) const;

  LocalDateTime now() const;
  void setClockOverride(std::function<LocalDateTime()> f) { clock_ = std::move(f); }
  // Name, release and machine of the system, e.g. "Linux 6.1.0-18-amd64 x86_64".
  std::string operatingSystem() const;

  std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) const;

  Permissions& permissions() { return *permissions_; }
  // Null restores the desktop permissions (everything granted).
  void setPermissions(std::unique_ptr<Permissions> p);

  // The shared picture collection that saved pictures go to.
  Gallery& gallery() { return *gallery_; }
  // Null restores a desktop gallery without a folder, which refuses every picture.
  void setGallery(std::unique_ptr<Gallery> g);

  // Writes the screen as a PNG file of this name in the data folder after the current frame has
  // been drawn.
  void requestScreenCapture(std::string name) { captures_.push_back(std::move(name)); }
  std::vector<std::string> takeCaptureRequests() { return std::exchange(captures_, {}); }

 private:
  const VideoDevice& video_;
  const Clock& frameClock_;
  Random& random_;
  int targetFps_ = 0;  // the engine sets the game's rate
  int vsync_ = 0;
  bool quit_ = false;
  std::filesystem::path dataPath_;
  std::function<LocalDateTime()> clock_;
  std::unique_ptr<Permissions> permissions_;
  std::unique_ptr<Gallery> gallery_;
  std::vector<std::string> captures_;
};

}  // namespace rr
