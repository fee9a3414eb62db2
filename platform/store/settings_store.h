// The persistent settings: 32-bit integers and strings by key in an SQLite file of the data folder.
// Writes stay in memory until save(), which commits them in one transaction; a crash at any moment
// leaves the last committed state. A file that cannot be read is moved aside, never overwritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace rr {

class Log;

class SettingsStore {
 public:
  using Value = std::variant<int32_t, std::string>;

  // Opens (or creates) the store. A damaged file is renamed aside with a log line and a fresh
  // store is started. Throws std::runtime_error only when no store can be made at all.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log);
  ~SettingsStore();

  bool hasKey(std::string_view key) const;
  // An absent key, or one holding the other type, reads as the default.
  int32_t getInt(std::string_view key, int32_t fallback = 0) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  void setInt(std::string_view key, int32_t value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  // Commits every write since the last save. A save that fails (a full disk) is logged and keeps
  // the writes, so that the next save tries them again.
  void save();
  // A store that could be read but not written: the game plays with its values, saves do nothing.
  bool readOnly() const { return readOnly_; }
  // Saves that committed something since the store was opened: a copy of the file kept elsewhere
  // (a page's storage) is brought up to date whenever this changes.
  uint64_t commits() const { return commits_; }
  // Every key with its value as the game sees it now (unsaved writes included).
  const std::map<std::string, Value, std::less<>>& entries() const { return values_; }

 private:
  struct Db;
  SettingsStore(std::unique_ptr<Db> db, Log& log);
  std::unique_ptr<Db> db_;
  Log& log_;
  std::map<std::string, Value, std::less<>> values_;
  std::map<std::string, bool, std::less<>> dirty_;  // key -> still present
  bool readOnly_ = false;
  uint64_t commits_ = 0;
};

}  // namespace rr
