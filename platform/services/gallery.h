// The device's shared picture collection, where gallery apps find what the game saves. On a phone
// it is the system's media index and shared folders; the desktop's gallery is a folder of the
// user's pictures (DesktopGallery); tests record the calls.
#pragma once

#include <optional>
#include <string>

namespace rr {

class Gallery {
 public:
  virtual ~Gallery() = default;

  // The operating system's description. On a phone the API level follows its first hyphen
  // ("... API-29 ..."): up to 28 pictures are copied into a shared folder and scanned, from 29
  // on they are inserted into the media index.
  virtual std::string operatingSystem() const = 0;

  // The shared folder of the older way, as a path reached from the data folder.
  virtual bool folderExists(const std::string& folder) const = 0;
  virtual bool createFolder(const std::string& folder) = 0;
  // Copies a file into the shared folder; fails, changing nothing, when the target exists.
  virtual bool copyFile(const std::string& from, const std::string& to) = 0;
  // Asks the media scanner to index a file of the shared folder.
  virtual void scanFile(const std::string& path) = 0;

  // Inserts the picture file into the media index under a title and a description; returns the
  // new picture's address, or nullopt when it could not be added.
  virtual std::optional<std::string> insertImage(const std::string& path, const std::string& title,
                                                 const std::string& description) = 0;
};

}  // namespace rr
