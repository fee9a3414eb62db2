// The desktop's gallery: a folder of the user's pictures. Pictures inserted into it are copied
// there under their title, with a suffix rather than overwriting a file of the same name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/gallery.h"

namespace rr {

class DesktopGallery final : public Gallery {
 public:
  // The API level that the desktop reports: the media-index way of saving, one copy, no scan.
  static constexpr int kApiLevel = 29;

  // `folder` receives the pictures (made when the first one comes); an empty folder refuses every
  // picture. `system` describes the machine in the operating-system description.
  DesktopGallery(std::filesystem::path folder, std::string system);

  const std::filesystem::path& folder() const { return folder_; }

  std::string operatingSystem() const override;
  // The desktop has one shared folder, the gallery folder: every shared folder named is that one,
  // and a copy lands in it under the target's file name.
  bool folderExists(const std::string& folder) const override;
  bool createFolder(const std::string& folder) override;
  bool copyFile(const std::string& from, const std::string& to) override;
  // File browsers read the folder itself: there is no index to tell.
  void scanFile(const std::string& path) override;
  // Copies the file into the folder as `title` (a plain file name), or as "name-2.png" and so on
  // when that name is taken; returns the new file's path.
  std::optional<std::string> insertImage(const std::string& path, const std::string& title,
                                         const std::string& description) override;

 private:
  std::optional<std::filesystem::path> copyInto(const std::filesystem::path& from,
                                                const std::string& name);
  std::filesystem::path folder_;
  std::string system_;
};

// The user's pictures folder: XDG_PICTURES_DIR of the user-dirs file in `configHome` (with $HOME
// standing for `home`), else `home`/Pictures. Empty when there is no home.
std::filesystem::path userPicturesFolder(const std::filesystem::path& home,
                                         const std::filesystem::path& configHome);
// The same from the environment: HOME and XDG_CONFIG_HOME (default $HOME/.config).
std::filesystem::path userPicturesFolder();

}  // namespace rr
