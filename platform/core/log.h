// The game's log: every line goes to standard error and is kept, in order, for the dump.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Log {
 public:
  void write(std::string_view line);
  const std::vector<std::string>& lines() const { return lines_; }
  // Tests silence standard error; the lines are still kept.
  void setEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<std::string> lines_;
  bool echo_ = true;
};

}  // namespace rr
