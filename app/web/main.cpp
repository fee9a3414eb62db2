// The game in a browser page. The page calls one frame at a time (emscripten_set_main_loop on the
// browser's animation frames) and nothing here ever blocks: a frame whose time has not come yet
// returns at once, and a hidden page simply stops being called. The saves live in the browser's
// IndexedDB: the data folder is an IDBFS mount, filled from it before the run starts and written
// back after every save that committed something. Nothing runs before the player's start tap: the
// page starts the run once the saves are read and the tap has come. Pictures saved from the share
// screen are handed to the browser as downloads.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dump.h"
#include "app/options.h"
#include "app/run_stages.h"
#include "app/runner.h"
#include "app/web/page_gallery.h"

namespace {

// Where the page's files are: the preloaded assets and the IDBFS mount for saves.
constexpr const char* kAssets = "/assets";
constexpr const char* kSaves = "/saves";

struct Page {
  rr::Options options;
  rr::Run run;
  int status = 0;
  uint64_t syncedCommits = 0;
  bool running = false;
  std::string dump;  // the text that rr_web_dump last handed out
};

Page& page() {
  static Page p;
  return p;
}

void syncSaves() { EM_ASM({ Module.roachSync(); }); }

void endRun() {
  Page& p = page();
  emscripten_cancel_main_loop();
  p.running = false;
  if (rr::Stop s = rr::finish(p.run, std::cout, std::cerr)) p.status = *s;
  syncSaves();
  EM_ASM({ Module.roachEnded($0); }, p.status);
}

void frame() {
  Page& p = page();
  if (!p.running || !p.run.engine->frameDue()) return;
  const bool more = rr::playFrame(p.run, p.status, std::cerr);
  const uint64_t commits = p.run.engine->store().commits();
  if (commits != p.syncedCommits) {
    p.syncedCommits = commits;
    syncSaves();
  }
  EM_ASM({ Module.roachFrame($0); }, static_cast<double>(p.run.framesPlayed));
  if (!more) endRun();
}

}  // namespace

extern "C" {

// Called by the page once the saves have been read back from IndexedDB and the player has tapped
// the start cover.
EMSCRIPTEN_KEEPALIVE int rr_web_start() {
  Page& p = page();
  p.run.yieldToPage = true;
  try {
    if (rr::Stop s = rr::startRun(p.run, p.options, std::cerr)) return *s;
    p.run.engine->services().setGallery(std::make_unique<rr::PageGallery>());
    if (rr::Stop s = rr::startFrames(p.run, std::cerr)) return *s;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return rr::exitStatusFor(e);
  }
  p.syncedCommits = p.run.engine->store().commits();
  // Values given with --set were saved before the first frame.
  syncSaves();
  p.running = true;
  // 0 frames a second: the browser's animation frames; the game's clock picks those it runs on.
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}

// The dump of the last completed frame, as --dump writes it. The page calls it between frames, so
// the state it reads is whole.
EMSCRIPTEN_KEEPALIVE const char* rr_web_dump() {
  Page& p = page();
  if (!p.run.engine) return "";
  p.dump = rr::dumpState(*p.run.engine).dump(2, ' ', false,
                                             nlohmann::json::error_handler_t::replace) + "\n";
  return p.dump.c_str();
}

// Where the named UI object's centre is, for a test that clicks it: {"x", "y"} in the game screen's
// pixels from its lower-left corner, and the screen's "width" and "height"; "{}" when it is not
// there.
EMSCRIPTEN_KEEPALIVE const char* rr_web_locate(const char* name) {
  Page& p = page();
  nlohmann::json at = nlohmann::json::object();
  if (p.run.engine) {
    rr::SceneObject* obj = p.run.engine->world().findByName(name);
    auto* rt = obj ? obj->getComponent<rr::RectTransform>() : nullptr;
    if (rt && obj->activeInHierarchy()) {
      rr::RectF r = rr::ui::screenRect(*rt);
      at = {{"x", r.x + r.w / 2},
            {"y", r.y + r.h / 2},
            {"width", p.run.engine->video().screenWidth()},
            {"height", p.run.engine->video().screenHeight()}};
    }
  }
  p.dump = at.dump();
  return p.dump.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Page& p = page();
  try {
    p.options = rr::parseOptions(args);
  } catch (const std::invalid_argument& e) {
    std::cerr << "roach-reveal: " << e.what() << "\n";
    return 2;
  }
  if (p.options.assetsDir.empty()) p.options.assetsDir = kAssets;
  if (p.options.dataDir.empty()) p.options.dataDir = kSaves;
  EM_ASM({ Module.roachMount(UTF8ToString($0)); }, p.options.dataDir.c_str());
  return 0;
}
