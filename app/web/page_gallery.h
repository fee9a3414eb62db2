// The gallery of a browser page: a page has no pictures folder, so a saved picture is handed to
// the browser as a file download (or to the system's share sheet, where the browser offers one
// for files), under the gallery's file name. The player keeps it; nothing stays in the page.
#pragma once

#include <optional>
#include <string>

#include "platform/services/gallery.h"

namespace rr {

class PageGallery final : public Gallery {
 public:
  // The media-index way of saving: one hand-over, no shared folder.
  static constexpr int kApiLevel = 29;

  std::string operatingSystem() const override;
  // There is no shared folder to copy into.
  bool folderExists(const std::string& folder) const override;
  bool createFolder(const std::string& folder) override;
  bool copyFile(const std::string& from, const std::string& to) override;
  void scanFile(const std::string& path) override;
  // Hands the file's bytes to the page as `title`; returns that name once the
  // browser has taken them, nullopt when the file cannot be read or the page refused it.
  std::optional<std::string> insertImage(const std::string& path, const std::string& title,
                                         const std::string& description) override;
};

}  // namespace rr
