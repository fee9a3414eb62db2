// A gallery for tests that answers like a phone at a chosen API level and records every call in
// order. Copies and inserts succeed unless told to fail; nothing is written anywhere.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/gallery.h"

namespace rr::test {

class RecordingGallery : public Gallery {
 public:
  int apiLevel = 29;
  // When set, the operating-system description as it is, instead of one carrying apiLevel.
  std::optional<std::string> description;
  bool failCopy = false;
  bool failInsert = false;
  bool failCreateFolder = false;
  // Every call, e.g. "copyFile FROM -> TO", "scanFile PATH", "insertImage PATH | TITLE | DESC";
  // the queries are recorded too.
  mutable std::vector<std::string> calls;
  std::set<std::string> folders;  // the shared folders that exist
  std::set<std::string> files;    // the shared files copied so far

  std::string operatingSystem() const override;
  bool folderExists(const std::string& folder) const override;
  bool createFolder(const std::string& folder) override;
  bool copyFile(const std::string& from, const std::string& to) override;
  void scanFile(const std::string& path) override;
  std::optional<std::string> insertImage(const std::string& path, const std::string& title,
                                         const std::string& description) override;

  // The calls whose first word is `name`.
  std::vector<std::string> callsOf(const std::string& name) const;

 private:
  void record(std::string call) const { calls.push_back(std::move(call)); }
};

}  // namespace rr::test
