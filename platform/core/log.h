// The game's log: every line goes to standard error, and the last lines are kept, in order, for
// the dump. A long play writes millions of lines, so only the last kKeptLines stay in memory,
// with a count of those let go.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace rr {

using LogLines = std::deque<std::string>;

class Log {
 public:
  static constexpr size_t kKeptLines = 10000;

  explicit Log(size_t keptLines = kKeptLines);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(std::string_view line);
  // The last lines written, oldest first.
  const LogLines& lines() const { return lines_; }
  // Lines written that are no longer kept.
  uint64_t dropped() const { return dropped_; }
  // Tests silence standard error; the lines are still kept.
  void setEcho(bool echo) { echo_ = echo; }

  // Hands the lines kept so far to `target`, then passes every later line on to it as it is
  // written, so that devices opened before the engine log into the engine's log while the game
  // runs. The link ends when either log goes.
  void forwardTo(Log& target);

 private:
  void keep(std::string_view line);

  LogLines lines_;
  size_t kept_;
  uint64_t dropped_ = 0;
  bool echo_ = true;
  Log* forward_ = nullptr;  // where lines go instead of here
  Log* source_ = nullptr;   // the log that forwards here
};

}  // namespace rr
