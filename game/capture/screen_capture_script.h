// The share screen's save: captures the screen into a PNG file in the data folder, waits for the
// file and puts a copy into the device's gallery (copied into the shared screenshot folder and
// scanned up to API level 28, inserted into the media index from 29 on). The restart and save
// buttons are hidden meanwhile, so that the picture does not show them.
#pragma once

#include <optional>
#include <string>

#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/services/routine.h"

namespace rr {

class ComponentInfo;

class ScreenCaptureScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // Appended to the data folder's path, it leads to the shared screenshot folder.
  static constexpr const char* GALLERY_PATH = "/../../../../DCIM/Screenshots";
  // How long the routine waits for the capture file before it gives up and shows the buttons.
  static constexpr float kWaitLimitSeconds = 5.0f;
  static constexpr float kPollSeconds = 0.05f;
  static constexpr float kButtonsBackSeconds = 1.0f;

  // ---- fields, in declared order ----
  ObjectRef UI_BUTTON_RESTART;
  ObjectRef UI_BUTTON_SAVE;
  std::string SCREENSHOT_NAME = "screenshot.png";

  // The save button's handler.
  void Capture();

 protected:
  // Inserts the picture file into the media index; the gallery's answer (the new picture's
  // address, or none).
  std::optional<std::string> SaveImage2Gallery(const std::string& strPath,
                                               const std::string& strTitle,
                                               const std::string& strDescription);

 private:
  void SaveFile(std::string strScreenShotPath);
  Routine saveRoutine(std::string strScreenShotPath);
  void showButtons(bool shown);
  void fail(const std::string& why);
  std::string dataFolderPath() const;
};

}  // namespace rr
