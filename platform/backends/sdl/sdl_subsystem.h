// Holds one reference on SDL subsystems for the lifetime of a device (SDL counts them), so that
// devices can be made and dropped in any order.
#pragma once

#include <SDL.h>

#include <string>

namespace rr {

class SdlSubsystem {
 public:
  explicit SdlSubsystem(Uint32 flags) : flags_(flags) {
    if (SDL_InitSubSystem(flags) != 0) {
      error_ = SDL_GetError();
      flags_ = 0;
    }
  }
  ~SdlSubsystem() {
    if (flags_) SDL_QuitSubSystem(flags_);
  }
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  bool ok() const { return flags_ != 0; }
  const std::string& error() const { return error_; }

 private:
  Uint32 flags_;
  std::string error_;
};

}  // namespace rr
