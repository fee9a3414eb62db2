#include "app/web/page_gallery.h"

#include <emscripten.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace rr {

std::string PageGallery::operatingSystem() const {
  return "Browser download API-" + std::to_string(kApiLevel);
}

bool PageGallery::folderExists(const std::string&) const { return false; }
bool PageGallery::createFolder(const std::string&) { return false; }
bool PageGallery::copyFile(const std::string&, const std::string&) { return false; }
void PageGallery::scanFile(const std::string&) {}

std::optional<std::string> PageGallery::insertImage(const std::string& path,
                                                    const std::string& title, const std::string&) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || bytes.empty()) return std::nullopt;
  // The page copies the bytes before it returns (the vector goes right after), and the browser
  // takes only the last part of a name with separators as the download's file name.
  const int taken = EM_ASM_INT(
      { return Module.roachSavePicture(UTF8ToString($0), HEAPU8.slice($1, $1 + $2)) ? 1 : 0; },
      title.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  if (!taken) return std::nullopt;
  return title;
}

}  // namespace rr
