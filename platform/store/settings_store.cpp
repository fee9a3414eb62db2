#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <fcntl.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/store/folder_lock.h"
#include "platform/store/store_header.h"

namespace rr {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kApplicationId = kStoreApplicationId;
constexpr int kSchemaVersion = kStoreSchemaVersion;
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL, "
    "CHECK ((kind = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (kind = 1 AND typeof(value) = 'text')))";

// What the file's schema must be, object for object (the primary key's index has no SQL).
struct SchemaObject {
  std::string type, name, sql;
  bool hasSql;
  bool operator==(const SchemaObject&) const = default;
};

const std::vector<SchemaObject>& expectedSchema() {
  static const std::vector<SchemaObject> schema = {
      {"table", "settings", kCreateTable, true},
      {"index", "sqlite_autoindex_settings_1", "", false},
  };
  return schema;
}

// The file could not be read as a store of ours; it is moved aside.
struct Damaged {
  std::string reason;
};

// Anything else that keeps us from using the file (locked, no permission, disk errors). The
// message says what failed; open() names the file.
struct StoreFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The disk is full: the store plays with what it could read, and saves wait for room.
struct NoRoom : StoreFailure {
  using StoreFailure::StoreFailure;
};

bool diskFull(sqlite3* db) {
  const int primary = sqlite3_extended_errcode(db) & 0xff;
  const int error = sqlite3_system_errno(db);
  return primary == SQLITE_FULL || (primary == SQLITE_IOERR && (error == ENOSPC || error == EDQUOT));
}

// `db`'s error is the last call's: taken before a rollback replaces it.
[[noreturn]] void fail(const std::string& what, sqlite3* db) {
  const std::string message = what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
  if (db && diskFull(db)) throw NoRoom(message);
  throw StoreFailure(message);
}

bool isDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_ERROR || primary == SQLITE_MISMATCH || primary == SQLITE_SCHEMA;
}

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sql) {
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
      rc_ = rc;
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& o) noexcept : stmt_(std::exchange(o.stmt_, nullptr)), rc_(o.rc_) {}
  Statement& operator=(Statement&& o) noexcept {
    std::swap(stmt_, o.stmt_);
    rc_ = o.rc_;
    return *this;
  }
  ~Statement() { sqlite3_finalize(stmt_); }

  bool ok() const { return stmt_ != nullptr; }
  int prepareCode() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  // Steps to the end; the statement is reset and its bindings cleared for the next use.
  int run() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

void closeDb(sqlite3* db) {
  if (db) sqlite3_close_v2(db);
}
using DbHandle = std::unique_ptr<sqlite3, decltype(&closeDb)>;

void prepareHandle(sqlite3* raw) {
  sqlite3_extended_result_codes(raw, 1);
  // Another copy of the game may be committing at the same moment.
  sqlite3_busy_timeout(raw, 2000);
}

DbHandle openFile(const fs::path& file) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.string().c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  DbHandle db(raw, &closeDb);
  if (rc != SQLITE_OK) fail("cannot open it", raw);
  prepareHandle(raw);
  return db;
}

// A newer build's file: read, and never written, whatever its journal.
DbHandle openForReading(const fs::path& file) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.string().c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  DbHandle db(raw, &closeDb);
  if (rc != SQLITE_OK) fail("cannot open it", raw);
  prepareHandle(raw);
  return db;
}

// A store that can be read but not written (a read-only folder or file): opened as a file that
// nothing changes, since a write-ahead journal cannot be opened there.
DbHandle openReadOnly(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  uri += "?immutable=1";
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &raw,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  DbHandle db(raw, &closeDb);
  if (rc != SQLITE_OK) fail("cannot open it", raw);
  prepareHandle(raw);
  return db;
}

// True when the store's file (or, for a new one, its folder) cannot be written to.
bool readOnlyPlace(const fs::path& file) {
  std::error_code ec;
  const fs::path& probe = fs::exists(file, ec) ? file : file.parent_path();
  return !probe.empty() && ::access(probe.c_str(), W_OK) != 0 && errno != ENOENT;
}

// Runs a statement without parameters to the end; returns its result code.
int execute(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  if (!s.ok()) return s.prepareCode();
  int rc = s.run();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A pragma or query with one integer answer.
std::optional<int64_t> queryInt(sqlite3* db, const char* sql, int* rcOut) {
  Statement s(db, sql);
  if (!s.ok()) {
    *rcOut = s.prepareCode();
    return std::nullopt;
  }
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) {
    *rcOut = rc;
    return std::nullopt;
  }
  *rcOut = SQLITE_OK;
  return sqlite3_column_int64(s.get(), 0);
}

std::string columnText(sqlite3_stmt* s, int col) {
  const unsigned char* p = sqlite3_column_text(s, col);
  int n = sqlite3_column_bytes(s, col);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// Throws Damaged for a result code that means the file is not a readable store; runtime_error for
// the others.
void check(int rc, sqlite3* db, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
  if (isDamageCode(rc)) throw Damaged{std::string(what) + ": " + sqlite3_errstr(rc)};
  fail(what, db);
}

using Values = std::map<std::string, SettingsStore::Value, std::less<>>;
using Keys = std::set<std::string, std::less<>>;

// What a file holds, as far as it could be read.
struct Contents {
  Values values;
  Keys withheld;  // strings too long to load
  bool empty = false;  // a new database, without our table
  std::optional<std::string> newer;  // why a newer build wrote it
};

// A string of the table read from the file in place, so that it is held once in memory, and not
// at all when it is longer than the store loads. False when it cannot be read.
bool readString(sqlite3* db, int64_t row, const std::string& key, Contents& out) {
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(db, "main", "settings", "value", row, 0, &blob) != SQLITE_OK) {
    sqlite3_blob_close(blob);
    return false;
  }
  const auto size = static_cast<size_t>(sqlite3_blob_bytes(blob));
  bool read = true;
  if (size > SettingsStore::kMostValueBytes) {
    out.withheld.insert(key);
  } else {
    std::string text(size, '\0');
    read = sqlite3_blob_read(blob, text.data(), static_cast<int>(size), 0) == SQLITE_OK;
    if (read) out.values.insert_or_assign(key, std::move(text));
  }
  sqlite3_blob_close(blob);
  return read;
}

// Reads the table's rows. A newer build's file (`strict` false) gives what it can: a row that
// does not read as one of ours is passed over, and a table that cannot be read gives none.
void readSettings(sqlite3* db, bool strict, Contents& out) {
  // The value itself is read only when it is an integer: a string is read in place.
  Statement s(db,
              "SELECT rowid, key, kind, typeof(value), "
              "CASE WHEN typeof(value) = 'integer' THEN value END FROM settings");
  if (!s.ok()) {
    if (strict) check(s.prepareCode(), db, "reading the settings");
    return;
  }
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    std::string key = columnText(s.get(), 1);
    const int64_t kind = sqlite3_column_int64(s.get(), 2);
    const std::string type = columnText(s.get(), 3);
    std::string problem;
    if (kind == kKindInt && type == "integer") {
      int64_t v = sqlite3_column_int64(s.get(), 4);
      if (v < INT32_MIN || v > INT32_MAX)
        problem = "integer out of range under key " + key;
      else
        out.values.emplace(std::move(key), static_cast<int32_t>(v));
    } else if (kind == kKindString && type == "text") {
      if (!readString(db, sqlite3_column_int64(s.get(), 0), key, out)) {
        if (strict) check(sqlite3_errcode(db), db, "reading the settings");
        problem = "unreadable value under key " + key;
      }
    } else {
      problem = "malformed value under key " + key;
    }
    if (strict && !problem.empty()) throw Damaged{problem};
  }
  if (strict) check(rc, db, "reading the settings");
}

// Verifies an existing file and reads its settings. A file without any schema object and without
// our identifiers is a new, empty database; one whose schema version is above ours is a newer
// build's, read as far as it goes.
Contents readStore(sqlite3* db) {
  {
    Statement s(db, "PRAGMA integrity_check");
    check(s.ok() ? SQLITE_OK : s.prepareCode(), db, "integrity check");
    int rc = sqlite3_step(s.get());
    check(rc, db, "integrity check");
    if (rc != SQLITE_ROW) throw Damaged{"integrity check gave no answer"};
    std::string answer = columnText(s.get(), 0);
    if (answer != "ok") {
      // The report runs over several lines; its start is enough for the log.
      for (char& c : answer)
        if (c == '\n' || c == '\r') c = ' ';
      if (answer.size() > 160) answer = answer.substr(0, 160) + "...";
      throw Damaged{"integrity check failed: " + answer};
    }
  }

  std::vector<SchemaObject> schema;
  {
    Statement s(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    check(s.ok() ? SQLITE_OK : s.prepareCode(), db, "reading the schema");
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      bool hasSql = sqlite3_column_type(s.get(), 2) != SQLITE_NULL;
      schema.push_back({columnText(s.get(), 0), columnText(s.get(), 1),
                        hasSql ? columnText(s.get(), 2) : std::string(), hasSql});
    }
    check(rc, db, "reading the schema");
  }
  int rc = SQLITE_OK;
  auto appId = queryInt(db, "PRAGMA application_id", &rc);
  check(rc, db, "reading the application id");
  auto version = queryInt(db, "PRAGMA user_version", &rc);
  check(rc, db, "reading the schema version");

  Contents out;
  if (schema.empty() && appId == 0 && version == 0) {
    out.empty = true;
    return out;
  }
  if (appId != kApplicationId) throw Damaged{"not a settings file of this game"};
  if (version > kSchemaVersion) {
    out.newer = "schema version " + std::to_string(*version);
    readSettings(db, false, out);
    return out;
  }
  if (version != kSchemaVersion) throw Damaged{"unknown schema version " + std::to_string(*version)};
  if (schema != expectedSchema()) {
    std::string seen;
    for (const auto& o : schema) seen += " " + o.type + ":" + o.name;
    throw Damaged{"unexpected schema (" + seen.substr(seen.empty() ? 0 : 1) + ")"};
  }
  // Strings are read from the file as they are stored; ours are UTF-8.
  Statement encoding(db, "PRAGMA encoding");
  check(encoding.ok() ? SQLITE_OK : encoding.prepareCode(), db, "reading the text encoding");
  check(sqlite3_step(encoding.get()), db, "reading the text encoding");
  if (const std::string e = columnText(encoding.get(), 0); e != "UTF-8")
    throw Damaged{"text in " + e + ", not UTF-8"};
  readSettings(db, true, out);
  return out;
}

// Reads the store in one read transaction, so that every part of it comes from one moment, even
// while another copy of the game is creating or saving it.
Contents readSnapshot(sqlite3* db) {
  check(execute(db, "BEGIN"), db, "reading the store");
  try {
    Contents contents = readStore(db);
    execute(db, "COMMIT");
    return contents;
  } catch (...) {
    execute(db, "ROLLBACK");
    throw;
  }
}

// A newer build's file, read as far as it goes: nothing in it is a fault of ours.
Contents readNewer(sqlite3* db) {
  Contents contents;
  if (execute(db, "BEGIN") != SQLITE_OK) return contents;
  readSettings(db, false, contents);
  execute(db, "COMMIT");
  return contents;
}

// Creates the table inside the write transaction, unless another copy of the game made it since
// the file was read: then its settings are read instead. The error text comes from the failing
// call, taken before the rollback replaces it.
Contents createSchema(sqlite3* db) {
  if (int rc = execute(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) fail("creating the store", db);
  Contents contents;
  try {
    contents = readStore(db);
  } catch (const Damaged& damaged) {
    execute(db, "ROLLBACK");
    throw StoreFailure("made unreadable while it was created (" + damaged.reason + ")");
  } catch (...) {
    execute(db, "ROLLBACK");
    throw;
  }
  int rc = SQLITE_OK;
  if (contents.empty) {
    rc = execute(db, kCreateTable);
    const std::string setId = "PRAGMA application_id = " + std::to_string(kApplicationId);
    if (rc == SQLITE_OK) rc = execute(db, setId.c_str());
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if (rc == SQLITE_OK) rc = execute(db, setVersion.c_str());
  }
  if (rc == SQLITE_OK) rc = execute(db, contents.newer ? "ROLLBACK" : "COMMIT");
  if (rc != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db);
    const bool full = diskFull(db);
    execute(db, "ROLLBACK");
    if (full) throw NoRoom("creating the store: " + why);
    throw StoreFailure("creating the store: " + why);
  }
  contents.empty = false;
  return contents;
}

// WAL with NORMAL keeps every commit whole through a crash of the game without a disk flush in
// the commit; the durability worker below makes commits last through a power loss. The journal is
// cut back to a small size after checkpoints, so that it never grows until it fills a nearly full
// disk. True when the store has the write-ahead journal (and so wants the worker).
bool configure(sqlite3* db, Log& log) {
  std::string mode;
  // Switching the journal takes the file for a moment and does not wait for another copy that
  // holds it: try again for a while, as the busy timeout would.
  for (int attempt = 0;; ++attempt) {
    Statement s(db, "PRAGMA journal_mode = WAL");
    if (!s.ok()) fail("setting the journal mode", db);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
      mode = columnText(s.get(), 0);
      break;
    }
    if ((rc & 0xff) != SQLITE_BUSY || attempt == 200) fail("setting the journal mode", db);
    sqlite3_sleep(10);
  }
  if (mode != "wal") {
    // Without the journal there is no checkpoint to make durable later: each commit flushes.
    log.write("settings store: write-ahead journal not available, using the " + mode + " journal");
    if (execute(db, "PRAGMA synchronous = FULL") != SQLITE_OK) fail("setting synchronous mode", db);
    return false;
  }
  if (execute(db, "PRAGMA synchronous = NORMAL") != SQLITE_OK) fail("setting synchronous mode", db);
  // Checkpoints run on the durability worker, never in a save.
  if (execute(db, "PRAGMA wal_autocheckpoint = 0") != SQLITE_OK) fail("setting checkpoints", db);
  if (execute(db, "PRAGMA journal_size_limit = 65536") != SQLITE_OK)
    fail("setting the journal size", db);
  return true;
}

// Makes the saves durable against a power loss off the game's thread, on a connection of its own:
// a while after a save (sooner once the journal holds many frames) it checkpoints the journal into
// the file with full disk flushes. After a complete checkpoint it also starts the journal over
// itself, with one small write, and flushes the fresh journal: the first commit into a journal
// that starts over flushes its header, and that flush must not land in a frame. Each checkpoint
// is a round on the worker pool's durable lane, which no decode holds up.
class DurabilityWorker {
 public:
  // `db` is a fresh connection to the store's file, which the worker uses from now on.
  DurabilityWorker(DbHandle db, fs::path walFile)
      : state_(std::make_shared<State>(std::move(db), std::move(walFile))) {
    sqlite3* h = state_->db.get();
    execute(h, "PRAGMA synchronous = FULL");
    execute(h, "PRAGMA wal_autocheckpoint = 0");
    execute(h, "PRAGMA journal_size_limit = 65536");
    // Its first checkpoint begins at once, beside the rest of the game's start.
    state_->pending = state_->queued = true;
    submitRound(std::chrono::milliseconds(0));
  }
  // The first commit into an empty journal flushes its header: the worker makes that commit, in
  // its first checkpoint, before the game's first save, which waits for it here.
  void awaitFirstCheckpoint() {
    std::unique_lock lock(state_->mutex);
    state_->done.wait(lock, [&] { return state_->ended > 0; });
  }
  // Checkpoints what is still waiting (a round still queued runs here, at once), then closes the
  // worker's connection last, so that the closing checkpoint runs on it too.
  ~DurabilityWorker() {
    for (PoolTask& round : rounds_) round.wait();
    rounds_.clear();
    state_->db.reset();
  }
  DurabilityWorker(const DurabilityWorker&) = delete;
  DurabilityWorker& operator=(const DurabilityWorker&) = delete;

  // After a commit that left `frames` frames in the journal. Past a hard limit the saving thread
  // waits for a checkpoint (only a burst of saves, never play, comes near it), so that the journal
  // stays small.
  void committed(int frames) {
    const bool urgent = frames >= kUrgentFrames;
    bool queued;
    uint64_t next;
    {
      std::lock_guard lock(state_->mutex);
      state_->pending = true;
      queued = state_->queued;
      state_->queued = true;
      // A checkpoint that begins after this commit, while this thread saves nothing more: it
      // gets the whole journal and can start it over.
      next = state_->begun + 1;
    }
    if (!queued)
      submitRound(urgent ? std::chrono::milliseconds(0) : kSettle);
    else if (urgent && !rounds_.empty())
      rounds_.back().hurry();
    if (frames < kMostFrames) return;
    std::unique_lock lock(state_->mutex);
    state_->done.wait_for(lock, std::chrono::seconds(2), [&] { return state_->ended >= next; });
  }

 private:
  static constexpr int kUrgentFrames = 16;
  static constexpr int kMostFrames = 32;
  // How long a save may wait for its flush: what a power cut can cost at most, with the flush.
  static constexpr std::chrono::milliseconds kSettle{500};

  // What the rounds on the pool work on; they hold it, never the worker itself.
  struct State {
    State(DbHandle d, fs::path w) : db(std::move(d)), wal(std::move(w)) {}

    void round() {
      bool work;
      {
        std::lock_guard lock(mutex);
        work = pending;
        pending = queued = false;
        ++begun;
      }
      if (work) checkpoint();
      std::lock_guard lock(mutex);
      ++ended;
      done.notify_all();
    }

    void checkpoint() {
      sqlite3* h = db.get();
      int frames = 0, copied = 0;
      if (sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) !=
          SQLITE_OK)
        return;  // busy or failing: the next save tries again
      if (copied != frames) return;
      // Everything is in the file (or the journal is empty): start the journal over here, without
      // waiting for the game's thread if it is saving, and flush the fresh journal, its header and
      // its folder entry.
      sqlite3_busy_timeout(h, 0);
      execute(h, "PRAGMA synchronous = OFF");
      if (execute(h, "BEGIN IMMEDIATE") == SQLITE_OK) {
        const std::string touch = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (execute(h, touch.c_str()) != SQLITE_OK || execute(h, "COMMIT") != SQLITE_OK)
          execute(h, "ROLLBACK");
      }
      execute(h, "PRAGMA synchronous = FULL");
      sqlite3_busy_timeout(h, 2000);
      for (const fs::path& p : {wal, wal.parent_path()}) {
        int fd = ::open(p.empty() ? "." : p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::close(fd);
      }
    }

    DbHandle db;
    const fs::path wal;
    std::mutex mutex;
    std::condition_variable done;
    bool pending = false;  // commits that no checkpoint has begun on
    bool queued = false;   // a round is queued and has not begun
    uint64_t begun = 0, ended = 0;  // rounds begun and ended
  };

  // The saving thread's own: the rounds not known to have ended, the last one the queued one.
  void submitRound(std::chrono::milliseconds after) {
    std::erase_if(rounds_, [](const PoolTask& round) { return round.done(); });
    rounds_.push_back(WorkerPool::shared().submit(
        WorkLane::Durable, [state = state_] { state->round(); }, after));
  }

  std::shared_ptr<State> state_;
  std::vector<PoolTask> rounds_;
};

std::string timestamp() {
  std::tm tm = localTimeNow();
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A value written or deleted is no longer one left in the file.
void forget(Keys& keys, std::string_view key) {
  if (auto it = keys.find(key); it != keys.end()) keys.erase(it);
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

// Moves the file and its journal companions aside under a name that is not taken yet, so that an
// earlier damaged copy is never overwritten. Returns the new name of the file.
fs::path moveAside(const fs::path& file) {
  std::string base = ".damaged-" + timestamp();
  const char* companions[] = {"", "-wal", "-shm", "-journal"};
  std::string suffix;
  for (int n = 1;; ++n) {
    suffix = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = false;
    for (const char* c : companions) {
      std::error_code ec;
      if (fs::exists(withSuffix(file, suffix + c), ec) || ec) taken = true;
    }
    if (!taken) break;
  }
  fs::path target = withSuffix(file, suffix);
  fs::rename(file, target);  // throws filesystem_error when it cannot be moved
  for (const char* c : companions) {
    if (!*c) continue;
    fs::path from = withSuffix(file, c);
    std::error_code ec;
    if (fs::exists(from, ec)) fs::rename(from, withSuffix(file, suffix + c));
  }
  return target;
}

}  // namespace

struct SettingsStore::Db {
  // Declared first, so that it goes last: the game's connection closes before the worker's.
  std::unique_ptr<DurabilityWorker> durability;
  DbHandle handle{nullptr, &closeDb};
  Statement begin, commit, rollback, upsert, remove;
  int walFrames = 0;  // in the journal after the last commit
};

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, Log& log,
                                                   Locking locking) {
  auto store = std::unique_ptr<SettingsStore>(new SettingsStore(file, log));
  try {
    store->start(locking);
  } catch (const StoreFailure& e) {
    throw std::runtime_error("settings store: " + file.string() + ": " + e.what());
  }
  return store;
}

SettingsStore::SettingsStore(std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(log) {}

void SettingsStore::start(Locking locking) {
  std::error_code ec;
  const fs::path folder = file_.parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (locking == Locking::Folder) {
    wantsLock_ = true;
    FolderLock::Outcome outcome;
    std::string why;
    lock_ = FolderLock::acquire(folder.empty() ? fs::path(".") : folder, outcome, &why);
    if (outcome == FolderLock::Outcome::HeldElsewhere)
      throw std::runtime_error("another copy is using " + folder.string());
    if (outcome == FolderLock::Outcome::Failed)
      throw std::runtime_error("cannot lock " + FolderLock::fileIn(folder).string() + ": " + why);
    // A read-only folder needs no lock, as no copy can write there; on a full disk the lock is
    // taken before the first save that finds room.
  }
  if (auto newer = newerWriterOf(file_)) return openNewer(*newer);
  if (readOnlyPlace(file_)) return openInReadOnlyPlace();
  try {
    openWritable(true);
  } catch (const NoRoom& full) {
    openOnFullDisk(full.what());
  }
}

// A file that does not exist yet reads as an empty database; so does one that another copy of
// the game has just made, whose schema may follow at any moment. `first`: the values read are the
// game's; otherwise (the file opened again for a save) the game's own stay.
void SettingsStore::openWritable(bool first) {
  auto db = std::make_unique<Db>();
  db->handle = openFile(file_);
  Contents contents;
  try {
    contents = readSnapshot(db->handle.get());
  } catch (const Damaged& damaged) {
    db->handle.reset();
    setAside(damaged.reason);
    db->handle = openFile(file_);
    contents.empty = true;
  }
  sqlite3* h = db->handle.get();
  auto newer = [&] {
    // The newer build's commit may be in the journal alone: not even the closing checkpoint may
    // write it into the file.
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    keepNewer(*contents.newer);
    if (first) adopt(std::move(contents.values), std::move(contents.withheld));
  };
  if (contents.newer) return newer();
  const bool wal = configure(h, log_);
  if (contents.empty) contents = createSchema(h);
  if (contents.newer) return newer();

  db->begin = Statement(h, "BEGIN IMMEDIATE");
  db->commit = Statement(h, "COMMIT");
  db->rollback = Statement(h, "ROLLBACK");
  db->upsert = Statement(h,
                         "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  db->remove = Statement(h, "DELETE FROM settings WHERE key = ?1");
  for (Statement* s : {&db->begin, &db->commit, &db->rollback, &db->upsert, &db->remove})
    if (!s->ok()) fail("preparing statements", h);
  sqlite3_wal_hook(
      h,
      [](void* frames, sqlite3*, const char*, int n) {
        *static_cast<int*>(frames) = n;
        return SQLITE_OK;
      },
      &db->walFrames);
  if (wal)
    db->durability = std::make_unique<DurabilityWorker>(openFile(file_), withSuffix(file_, "-wal"));
  db_ = std::move(db);
  if (first) adopt(std::move(contents.values), std::move(contents.withheld));
}

// The shared index of the write-ahead journal needs room on the disk. Without it the file is read
// with the index in this process's memory, and closed without a checkpoint: nothing is written.
void SettingsStore::openOnFullDisk(const std::string& why) {
  DbHandle h = openFile(file_);
  if (execute(h.get(), "PRAGMA locking_mode = EXCLUSIVE") != SQLITE_OK)
    fail("reading the store", h.get());
  sqlite3_db_config(h.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Contents contents;
  try {
    contents = readSnapshot(h.get());
  } catch (const Damaged& damaged) {
    h.reset();
    setAside(damaged.reason);
  }
  if (contents.newer) {
    keepNewer(*contents.newer);
  } else {
    log_.write("settings store: " + file_.string() + ": the disk is full (" + why +
               "); playing with its settings, saves wait for room");
    toldWaiting_ = true;
  }
  adopt(std::move(contents.values), std::move(contents.withheld));
}

// Read as far as it goes, however it reads.
void SettingsStore::openNewer(const std::string& why) {
  Contents contents;
  try {
    DbHandle h = readOnlyPlace(file_) ? openReadOnly(file_) : openForReading(file_);
    contents = readNewer(h.get());
  } catch (const StoreFailure&) {
    // Nothing could be read: the game plays with its defaults.
  }
  keepNewer(why);
  adopt(std::move(contents.values), std::move(contents.withheld));
}

// The game still plays with what was saved; only saving is off.
void SettingsStore::openInReadOnlyPlace() {
  std::error_code ec;
  if (!fs::exists(file_, ec))
    throw StoreFailure("its folder cannot be written and holds no settings");
  DbHandle h = openReadOnly(file_);
  Contents contents;
  try {
    contents = readStore(h.get());
  } catch (const Damaged& damaged) {
    throw StoreFailure("cannot be read (" + damaged.reason + ") and cannot be replaced");
  }
  if (contents.newer) {
    keepNewer(*contents.newer);
  } else {
    log_.write("settings store: " + file_.string() +
               " cannot be written; playing with its settings, without saving");
    readOnly_ = true;
  }
  adopt(std::move(contents.values), std::move(contents.withheld));
}

void SettingsStore::setAside(const std::string& reason) {
  fs::path moved;
  try {
    moved = moveAside(file_);
  } catch (const fs::filesystem_error& e) {
    throw StoreFailure("cannot be read (" + reason + ") and cannot be moved aside: " + e.what());
  }
  log_.write("settings store: " + file_.string() + " cannot be read (" + reason + "); moved it to " +
             moved.string() + " and started with fresh settings");
}

void SettingsStore::keepNewer(const std::string& why) {
  log_.write("settings store: " + file_.string() + " was written by a newer version of the game (" +
             why + "); playing with its settings, without saving");
  readOnly_ = true;
}

void SettingsStore::adopt(Values values, Keys withheld) {
  values_ = std::move(values);
  withheld_ = std::move(withheld);
  for (const std::string& key : withheld_)
    log_.write("settings store: " + file_.string() + ": the value under " + key + " is over " +
               std::to_string(kMostValueBytes) + " bytes; it is left in the file, unread");
}

bool SettingsStore::holdLock() {
  if (!wantsLock_ || (lock_ && lock_->stillHeld())) return true;
  lock_.reset();
  const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  FolderLock::Outcome outcome;
  std::string why;
  lock_ = FolderLock::acquire(folder, outcome, &why);
  switch (outcome) {
    case FolderLock::Outcome::Locked:
    case FolderLock::Outcome::Unlockable:  // no copy can write there
      return true;
    case FolderLock::Outcome::HeldElsewhere:
      log_.write("settings store: another copy is using " + folder.string() +
                 " now; saving stops");
      readOnly_ = true;
      return false;
    case FolderLock::Outcome::NoRoom:
    case FolderLock::Outcome::Failed:
      break;
  }
  if (!toldWaiting_)
    log_.write("settings store: saves wait: cannot lock " + FolderLock::fileIn(folder).string() +
               ": " + why);
  toldWaiting_ = true;
  return false;
}

bool SettingsStore::readyToWrite() {
  std::error_code ec;
  const bool fileThere = fs::exists(file_, ec) || ec;
  if (db_ && fileThere && (!lock_ || lock_->stillHeld())) return true;
  if (db_ && !fileThere) {
    // The file is gone, its folder perhaps with it: a new one gets every value.
    db_.reset();
    for (const auto& entry : values_) dirty_.insert_or_assign(entry.first, true);
    withheld_.clear();
    remaking_ = true;
  }
  if (!holdLock()) return false;
  if (db_) return true;  // only the lock was gone, and it is held again
  try {
    openWritable(false);
  } catch (const StoreFailure& e) {
    if (!toldWaiting_)
      log_.write("settings store: " + file_.string() + ": saves wait: " + e.what());
    toldWaiting_ = true;
    return false;
  }
  if (readOnly_) return false;
  if (remaking_) log_.write("settings store: " + file_.string() + " was gone; made it again with every setting");
  remaking_ = false;
  return true;
}

// Unsaved writes are dropped on purpose: only save() makes them durable.
SettingsStore::~SettingsStore() = default;

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t SettingsStore::getInt(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(fallback);
}

void SettingsStore::setInt(std::string_view key, int32_t value) {
  forget(withheld_, key);
  values_.insert_or_assign(std::string(key), value);
  dirty_.insert_or_assign(std::string(key), true);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
  forget(withheld_, key);
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_.insert_or_assign(std::string(key), true);
}

void SettingsStore::deleteKey(std::string_view key) {
  forget(withheld_, key);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  dirty_.insert_or_assign(std::string(key), false);
}

void SettingsStore::save() {
  if (dirty_.empty() || readOnly_ || !readyToWrite()) return;
  sqlite3* h = db_->handle.get();
  auto failed = [&](const char* what) {
    std::string message = sqlite3_errmsg(h);
    const bool full = diskFull(h);
    if (!sqlite3_get_autocommit(h)) db_->rollback.run();
    // The writes stay pending, so the next save tries them again. A full disk is said once, not
    // at every save until there is room.
    if (full && toldWaiting_) return;
    log_.write(std::string("settings store: save failed while ") + what + " (" + file_.string() +
               "): " + message + (full ? "; saves wait for room" : ""));
    toldWaiting_ = toldWaiting_ || full;
  };
  if (db_->durability) db_->durability->awaitFirstCheckpoint();
  if (db_->begin.run() != SQLITE_DONE) return failed("starting the transaction");
  for (const auto& [key, present] : dirty_) {
    int rc;
    if (present) {
      sqlite3_stmt* s = db_->upsert.get();
      const Value& v = values_.find(key)->second;
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (auto* i = std::get_if<int32_t>(&v)) {
        sqlite3_bind_int(s, 2, kKindInt);
        sqlite3_bind_int(s, 3, *i);
      } else {
        const std::string& str = std::get<std::string>(v);
        sqlite3_bind_int(s, 2, kKindString);
        sqlite3_bind_text64(s, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
      rc = db_->upsert.run();
    } else {
      sqlite3_bind_text(db_->remove.get(), 1, key.data(), static_cast<int>(key.size()),
                        SQLITE_STATIC);
      rc = db_->remove.run();
    }
    if (rc != SQLITE_DONE) return failed("writing a setting");
  }
  if (db_->commit.run() != SQLITE_DONE) return failed("committing");
  dirty_.clear();
  if (toldWaiting_) log_.write("settings store: " + file_.string() + ": the saves that waited are written");
  toldWaiting_ = false;
  if (db_->durability) db_->durability->committed(db_->walFrames);
  ++commits_;
}

}  // namespace rr
