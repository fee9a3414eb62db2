// The persistent settings: 32-bit integers and strings by key in an SQLite file of the data folder.
// Writes stay in memory until save(), which commits them in one transaction; a crash at any moment
// leaves the last committed state. A file that cannot be read is moved aside, never overwritten;
// one that a newer build wrote is read and left as it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace rr {

class Log;
class FolderLock;

class SettingsStore {
 public:
  using Value = std::variant<int32_t, std::string>;
  // Whether the store takes the lock of its folder (one copy of the game per data folder).
  enum class Locking { None, Folder };
  // The longest string that the store loads from its file, and that --set takes from a file.
  static constexpr size_t kMostValueBytes = size_t{16} << 20;

  // Opens (or creates) the store. A damaged file is renamed aside with a log line and a fresh
  // store is started. A file of a newer build, a read-only folder and a full disk each give a
  // store that plays with the stored values; the log says so once. Throws std::runtime_error,
  // naming the file, only when no store can be made at all, or when the folder is locked by
  // another copy or cannot be locked.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log,
                                             Locking locking = Locking::None);
  ~SettingsStore();

  bool hasKey(std::string_view key) const;
  // An absent key, or one holding the other type, reads as the default.
  int32_t getInt(std::string_view key, int32_t fallback = 0) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  void setInt(std::string_view key, int32_t value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  // A key whose string in the file is longer than kMostValueBytes: it was not loaded (it reads as
  // absent) and stays in the file until it is written or deleted.
  bool withheld(std::string_view key) const { return withheld_.count(key) != 0; }
  // Commits every write since the last save. A save that fails (a full disk) is logged and keeps
  // the writes, so that the next save tries them again. A store whose file was deleted, folder
  // and all, is made again here, with every value.
  void save();
  // A store that could be read but not written: the game plays with its values, saves do nothing.
  bool readOnly() const { return readOnly_; }
  // A store opened on a full disk: the writes wait until a save finds room.
  bool waitingForRoom() const { return !db_ && !readOnly_; }
  // Saves that committed something since the store was opened: a copy of the file kept elsewhere
  // (a page's storage) is brought up to date whenever this changes.
  uint64_t commits() const { return commits_; }
  // Every key with its value as the game sees it now (unsaved writes included).
  const std::map<std::string, Value, std::less<>>& entries() const { return values_; }

 private:
  struct Db;
  using Values = std::map<std::string, Value, std::less<>>;
  using Keys = std::set<std::string, std::less<>>;
  SettingsStore(std::filesystem::path file, Log& log);
  // The ways open() may find the file; each throws a failure that open() names the file in.
  void start(Locking locking);
  void openWritable(bool first);
  void openOnFullDisk(const std::string& why);
  void openNewer(const std::string& why);
  void openInReadOnlyPlace();
  void setAside(const std::string& reason);
  void keepNewer(const std::string& why);
  void adopt(Values values, Keys withheld);
  // Before a save: true when the file is there to be written, made again or opened at last
  // (folder lock first) if need be.
  bool readyToWrite();
  bool holdLock();

  std::filesystem::path file_;
  Log& log_;
  std::unique_ptr<FolderLock> lock_;  // declared before the file's connections: it outlives them
  std::unique_ptr<Db> db_;  // none while waiting for room, and when read-only
  bool wantsLock_ = false;
  Values values_;
  std::map<std::string, bool, std::less<>> dirty_;  // key -> still present
  Keys withheld_;
  bool readOnly_ = false;
  bool remaking_ = false;     // the file was gone: the next one made gets every value
  bool toldWaiting_ = false;  // the log has said why saves wait
  uint64_t commits_ = 0;
};

}  // namespace rr
