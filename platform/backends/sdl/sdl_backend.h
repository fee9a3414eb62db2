// The SDL2 backend: a window with its renderer, input from SDL events, SDL_mixer channels, image
// decoding and encoding through SDL_image, and an offscreen software renderer for headless runs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/devices.h"

namespace rr {

class Log;

struct WindowOptions {
  int width = 450;  // initial window size in window units
  int height = 800;
  bool fullscreen = false;
  std::string title = "Roach Reveal";
};

struct SdlWindowDevices {
  std::unique_ptr<VideoDevice> video;
  std::unique_ptr<InputSource> input;
  std::unique_ptr<Clock> clock;
};

// Opens the game window. Nullopt, with the reason in `error`, when no window can be opened.
std::optional<SdlWindowDevices> openSdlWindow(const WindowOptions& options, Log& log,
                                              std::string* error);

// Software rendering into an offscreen surface of the screen size. It draws only the frames that
// are asked for (requestFrame), or every frame when `drawEveryFrame` is set.
std::unique_ptr<VideoDevice> makeOffscreenVideo(int width, int height, Log& log,
                                                bool drawEveryFrame = false);

// SDL_mixer channels. Null, with the reason in `error`, when no audio device opens.
std::unique_ptr<AudioDevice> openSdlAudio(Log& log, std::string* error);

std::unique_ptr<ImageCodec> makeSdlImageCodec();

}  // namespace rr
