/*
 * Imitates the gallery with in-memory sets and failure switches. Each operation records itself
 * before it looks at a switch, so refused calls appear in `calls` too. The folders and files added
 * by successful calls decide what folderExists and later copies answer.
 */
#include "tests/support/recording_gallery.h"

namespace rr::test {

std::string RecordingGallery::operatingSystem() const {
  record("operatingSystem");
  if (description) return *description;
  return "Android API-" + std::to_string(apiLevel) + " test device";
}

bool RecordingGallery::folderExists(const std::string& folder) const {
  record("folderExists " + folder);
  return folders.count(folder) > 0;
}

bool RecordingGallery::createFolder(const std::string& folder) {
  record("createFolder " + folder);
  if (failCreateFolder) return false;
  folders.insert(folder);
  return true;
}

bool RecordingGallery::copyFile(const std::string& from, const std::string& to) {
  record("copyFile " + from + " -> " + to);
  // Like the real copy: no overwriting.
  if (failCopy || files.count(to)) return false;
  files.insert(to);
  return true;
}

void RecordingGallery::scanFile(const std::string& path) { record("scanFile " + path); }

std::optional<std::string> RecordingGallery::insertImage(const std::string& path,
                                                         const std::string& title,
                                                         const std::string& description) {
  record("insertImage " + path + " | " + title + " | " + description);
  if (failInsert) return std::nullopt;
  // The number is the length of the list with this call included, so it is at least 1: an insert
  // that is the third call ends in 3.
  return "content://media/external/images/media/" + std::to_string(calls.size());
}

// The space after the name makes this a whole-word match: "scan" does not pick up "scanFile PATH".
std::vector<std::string> RecordingGallery::callsOf(const std::string& name) const {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c == name || c.rfind(name + " ", 0) == 0) out.push_back(c);
  return out;
}

}  // namespace rr::test
