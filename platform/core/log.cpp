/*
 * Keeps a bounded queue of lines, or passes each line to a linked log that keeps it instead.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace rr {

// At least one line is kept, so keep() never pops an empty queue.
Log::Log(size_t keptLines) : kept_(std::max<size_t>(keptLines, 1)) {}

Log::~Log() {
  // Each end clears the other's pointer, so neither writes through a dead one.
  if (forward_) forward_->source_ = nullptr;
  if (source_) source_->forward_ = nullptr;
}

void Log::write(std::string_view line) {
  if (forward_) {
    forward_->write(line);
    return;
  }
  keep(line);
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::keep(std::string_view line) {
  if (lines_.size() == kept_) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.emplace_back(line);
}

void Log::forwardTo(Log& target) {
  if (&target == this) return;
  for (const std::string& line : lines_) target.write(line);
  lines_.clear();
  if (forward_) forward_->source_ = nullptr;
  if (target.source_) target.source_->forward_ = nullptr;
  forward_ = &target;
  target.source_ = this;
}

}  // namespace rr
