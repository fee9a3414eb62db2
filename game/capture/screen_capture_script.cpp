/*
 * Runs a save as a chain from the button's handler to a routine spread over several frames.
 * Capture checks the name, removes the old file and requests a new one; SaveFile then starts
 * saveRoutine, which hides the buttons, waits for the file and hands it to the gallery in the way
 * the API level asks for. Each early end of the routine goes through fail, which logs the reason
 * and shows the buttons again; a new early return must do the same or the buttons stay hidden.
 */
#include "game/capture/screen_capture_script.h"

#include <filesystem>
#include <system_error>

#include "game/capture/gallery_names.h"
#include "platform/core/log.h"
#include "platform/scene/registry.h"
#include "platform/services/gallery.h"
#include "platform/services/services.h"

namespace rr {

namespace {

// Up to this level a picture is copied into the shared folder and scanned; above it the media
// index takes it.
constexpr int kLastCopyApiLevel = 28;
// 5 s at 0.05 s a poll gives 100. The added half makes the cast round to the nearest integer, so a
// quotient just below 100 does not become 99.
constexpr int kMaxPolls = static_cast<int>(ScreenCaptureScript::kWaitLimitSeconds /
                                           ScreenCaptureScript::kPollSeconds + 0.5f);

bool plainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

// The error_code overload does not throw: a missing file or a failed query reads as false, and the
// caller goes on polling.
bool regularFileAt(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void ScreenCaptureScript::describe(ComponentInfo& info) {
  info.field("UI_BUTTON_RESTART", &ScreenCaptureScript::UI_BUTTON_RESTART)
      .field("UI_BUTTON_SAVE", &ScreenCaptureScript::UI_BUTTON_SAVE)
      .field("SCREENSHOT_NAME", &ScreenCaptureScript::SCREENSHOT_NAME)
      .handler("Capture", &ScreenCaptureScript::Capture);
}

std::string ScreenCaptureScript::dataFolderPath() const {
  return context().services().dataPath().string();
}

void ScreenCaptureScript::Capture() {
  Services& services = context().services();
  // The name comes from the scene: a plain file name that the data folder's rule accepts.
  if (!plainFileName(SCREENSHOT_NAME) || !services.dataFile(SCREENSHOT_NAME)) {
    context().log().write("ScreenCaptureScript: \"" + SCREENSHOT_NAME +
                          "\" is not a file name of the data folder; nothing captured");
    // The buttons are still shown here, so there is nothing for fail to undo.
    return;
  }
  // The routine's first wait needs the full path; the services take the bare name.
  std::string path = dataFolderPath() + "/" + SCREENSHOT_NAME;
  // An old capture left in place must not pass for the new one.
  if (services.fileExists(SCREENSHOT_NAME)) services.deleteFile(SCREENSHOT_NAME);
  services.requestScreenCapture(SCREENSHOT_NAME);
  SaveFile(path);
}

void ScreenCaptureScript::SaveFile(std::string strScreenShotPath) {
  // The first step runs inside this call, so the buttons are gone before the frame is drawn.
  context().routines().start(object(), saveRoutine(std::move(strScreenShotPath)));
}

std::optional<std::string> ScreenCaptureScript::SaveImage2Gallery(const std::string& strPath,
                                                                  const std::string& strTitle,
                                                                  const std::string& strDescription) {
  return context().services().gallery().insertImage(strPath, strTitle, strDescription);
}

void ScreenCaptureScript::showButtons(bool shown) {
  // Either reference may be empty; the other button is still switched.
  if (SceneObject* restart = UI_BUTTON_RESTART.get()) restart->setActive(shown);
  if (SceneObject* save = UI_BUTTON_SAVE.get()) save->setActive(shown);
}

void ScreenCaptureScript::fail(const std::string& why) {
  context().log().write("ScreenCaptureScript: " + why + "; nothing saved");
  showButtons(true);
}

// The path is taken by value because the coroutine keeps its parameters across the waits, when a
// reference to the caller's string would dangle.
Routine ScreenCaptureScript::saveRoutine(std::string strScreenShotPath) {
  showButtons(false);

  const std::string description = context().services().gallery().operatingSystem();
  std::optional<int> intAPILevel = apiLevelOf(description);
  if (!intAPILevel) {
    fail("no API level in the system description \"" + description + "\"");
    co_return;
  }

  // Looks before the first wait, and once more after the hundredth, before giving up.
  for (int polls = 0; !regularFileAt(strScreenShotPath); ++polls) {
    if (polls >= kMaxPolls) {
      fail("the screen capture " + strScreenShotPath + " did not appear within 5 s");
      co_return;
    }
    co_await WaitSeconds{kPollSeconds};
  }

  // The moment the file was found, not that of the button press.
  const std::string strFileName = galleryFileName(context().services().now());

  // A second check, by bare name through the services. It costs no frame when the file is there;
  // otherwise the frame times add up to the same limit.
  for (double waited = 0; !context().services().fileExists(SCREENSHOT_NAME);) {
    if (waited >= kWaitLimitSeconds) {
      fail("the screen capture " + SCREENSHOT_NAME + " went missing before it was saved");
      co_return;
    }
    co_await WaitNextFrame{};
    waited += context().services().deltaTime();
  }

  const std::string capture = dataFolderPath() + "/" + SCREENSHOT_NAME;
  if (*intAPILevel > kLastCopyApiLevel) {
    if (!SaveImage2Gallery(capture, strFileName, "")) {
      fail("the gallery did not take " + strFileName);
      co_return;
    }
  } else {
    Gallery& gallery = context().services().gallery();
    // Climbs four levels: a data folder /s/a/b/c/d leads to /s/DCIM/Screenshots.
    const std::string folder = dataFolderPath() + GALLERY_PATH;
    if (!gallery.folderExists(folder) && !gallery.createFolder(folder)) {
      fail("the shared folder " + folder + " cannot be made");
      co_return;
    }
    const std::string target = folder + "/" + strFileName;
    if (!gallery.copyFile(capture, target)) {
      fail("the capture cannot be copied to " + target);
      co_return;
    }
    gallery.scanFile(target);
  }

  // Reached only after a successful save; failures bring the buttons back at once.
  co_await WaitSeconds{kButtonsBackSeconds};
  showButtons(true);
}

}  // namespace rr
