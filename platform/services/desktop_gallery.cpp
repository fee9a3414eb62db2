/*
 * Keeps saved pictures in one folder on disk and finds the folder the user's desktop has set aside
 * for them. insertImage checks the title, makes the folder if needed and hands over to copyInto,
 * which tries numbered names until one is free. Folder names passed in are ignored, since each
 * stands for folder_. Disk operations report through an error_code, so a refusal comes back as
 * false or nullopt.
 */
#include "platform/services/desktop_gallery.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace rr {

namespace fs = std::filesystem;

namespace {

// A name that stays inside the folder: no separators, not "." or "..".
bool plainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// "name-2.png" for "name.png" and 2.
std::string withSuffix(const std::string& name, int n) {
  // Only the last extension moves behind the number: "a.tar.gz" and 2 give "a.tar-2.gz", while
  // ".png" is all stem and gives ".png-2".
  fs::path p(name);
  return p.stem().string() + "-" + std::to_string(n) + p.extension().string();
}

constexpr int kMaxSuffix = 9999;

}  // namespace

DesktopGallery::DesktopGallery(fs::path folder, std::string system)
    : folder_(std::move(folder)), system_(std::move(system)) {}

std::string DesktopGallery::operatingSystem() const {
  // No hyphen comes before the one in "API-", so a reader that takes the level after the first
  // hyphen finds 29 even when system_ has hyphens of its own.
  return "Desktop gallery API-" + std::to_string(kApiLevel) + " (" + system_ + ")";
}

bool DesktopGallery::folderExists(const std::string&) const {
  std::error_code ec;
  return !folder_.empty() && fs::is_directory(folder_, ec);
}

bool DesktopGallery::createFolder(const std::string&) {
  if (folder_.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // create_directories returns false for a folder that already exists, so the outcome is read from
  // the disk instead.
  return fs::is_directory(folder_, ec);
}

bool DesktopGallery::copyFile(const std::string& from, const std::string& to) {
  std::string name = fs::path(to).filename().string();
  if (!plainFileName(name) || !folderExists(to)) return false;
  std::error_code ec;
  return fs::copy_file(from, folder_ / name, fs::copy_options::none, ec) && !ec;
}

void DesktopGallery::scanFile(const std::string&) {}

std::optional<fs::path> DesktopGallery::copyInto(const fs::path& from, const std::string& name) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return std::nullopt;
  for (int n = 1; n <= kMaxSuffix; ++n) {
    // With "a.png" and "a-2.png" taken, n = 3 is the first to succeed and gives "a-3.png".
    fs::path target = folder_ / (n == 1 ? name : withSuffix(name, n));
    // copy_options::none refuses an existing target, so a file that appears meanwhile is kept.
    if (fs::copy_file(from, target, fs::copy_options::none, ec) && !ec) return target;
    if (!fs::exists(target, ec)) return std::nullopt;  // failed for another reason
  }
  return std::nullopt;
}

std::optional<std::string> DesktopGallery::insertImage(const std::string& path,
                                                       const std::string& title,
                                                       const std::string&) {
  // The title is checked first, so a bad one creates no folder. createFolder fails on an empty
  // folder_, which keeps copyInto from writing relative to the working directory.
  if (!plainFileName(title) || !createFolder(title)) return std::nullopt;
  auto target = copyInto(path, title);
  if (!target) return std::nullopt;
  return target->string();
}

fs::path userPicturesFolder(const fs::path& home, const fs::path& configHome) {
  if (home.empty()) return {};
  std::ifstream in(configHome / "user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=";
  // The file is shell assignments: the last one counts.
  fs::path found = home / "Pictures";
  for (std::string line; std::getline(in, line);) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    // The value is quoted and either absolute or starts with $HOME.
    if (value.size() < 2 || value.front() != '"') continue;
    size_t close = value.find('"', 1);
    if (close == std::string::npos) continue;
    value = value.substr(1, close - 1);
    if (value.rfind("$HOME", 0) == 0) {
      std::string rest = value.substr(5);
      // Skips a variable that merely begins alike, such as "$HOMEWORK/x".
      if (!rest.empty() && rest.front() != '/') continue;
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      // The leading slashes are gone by now, because joining home with an absolute path would
      // discard home. "$HOME/Bilder" gives home/Bilder, and "$HOME/" gives home itself.
      found = rest.empty() ? home : home / rest;
    } else if (!value.empty() && value.front() == '/') {
      found = fs::path(value);
    }
  }
  return found;
}

fs::path userPicturesFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path configHome = (config && *config) ? fs::path(config) : fs::path(home) / ".config";
  return userPicturesFolder(home, configHome);
}

}  // namespace rr
