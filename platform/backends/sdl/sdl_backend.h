// The SDL2 backend: a window with its renderer, input from SDL events, SDL_mixer channels, image
// decoding and encoding through SDL_image, and an offscreen software renderer for headless runs.
#pragma once

#include <filesystem>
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
  std::string title;
  int frameRate = 0;  // frames per second of the window's clock, as the game counts them
  // The labels' font (a TrueType file); without one, labels are not drawn.
  std::filesystem::path fontFile;
  // The window's icon (a PNG); without one, the desktop shows its default.
  std::filesystem::path iconFile;
  // The window lives in a page that calls each frame and must never block: the clock does not
  // sleep (Clock::frameDue says when a frame is due) and a hidden window does not wait in the
  // input's poll; the page simply stops calling while it is hidden.
  bool yieldToPage = false;
};

struct SdlWindowDevices {
  std::unique_ptr<VideoDevice> video;
  std::unique_ptr<InputSource> input;
  std::unique_ptr<Clock> clock;
};

// Opens the game window: a resizable window showing the 9:16 screen letterboxed (F11 or Alt+Enter
// toggles fullscreen), its event input (mouse, touch, keyboard, game controllers) and the real
// clock at the requested frame rate. While the window is minimised or the app is in the background
// the input's poll waits, so the game does not tick, and the clock resumes without a jump.
// Nullopt, with the reason in `error`, when no window can be opened.
std::optional<SdlWindowDevices> openSdlWindow(const WindowOptions& options, Log& log,
                                              std::string* error);

// Software rendering offscreen, as a window of width x height pixels shows the game: the 9:16
// screen letterboxed in it (readOutput gives the whole of it, bars included). It draws only the
// frames that are asked for (requestFrame), or every frame when `drawEveryFrame` is set.
// `fontFile` as in WindowOptions.
std::unique_ptr<VideoDevice> makeOffscreenVideo(int width, int height, Log& log,
                                                bool drawEveryFrame = false,
                                                const std::filesystem::path& fontFile = {});

// SDL_mixer channels for WAV and OGG clips. Null when no audio device opens: it has then logged
// the one line saying that the game runs silent, and `error` holds the reason (not to be logged
// again).
std::unique_ptr<AudioDevice> openSdlAudio(Log& log, std::string* error);

// PNG and JPEG through SDL_image, checked and size-limited before decoding; PNG encoding.
std::unique_ptr<ImageCodec> makeSdlImageCodec();

}  // namespace rr

namespace rr {
// The per-user folder for saves: SDL's preference folder for the organisation's application.
std::filesystem::path defaultDataFolder(const std::string& organisation,
                                        const std::string& application);
// The folder of the running executable (links resolved), or empty when it cannot be told.
std::filesystem::path executableFolder();
}  // namespace rr
