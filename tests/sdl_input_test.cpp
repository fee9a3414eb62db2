// Input from SDL events, fed through SDL's own queue: taps and clicks as one pointer layer, the
// letterbox mapping, game controllers plugged in and out, the keyboard as a further gamepad, the
// back key, the fullscreen keys, closing the window and the pause while minimised.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/player/player_controls.h"
#include "platform/backends/sdl/letterbox.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace rr {
namespace {

// --- Events as SDL delivers them ---------------------------------------------------------

constexpr SDL_FingerID kFinger = 11;
// An ordinary device id, different from SDL_MOUSE_TOUCHID, which SDL gives to touches that it
// makes up from the mouse. The events below therefore count as a real touch screen's.
constexpr SDL_TouchID kTouchScreen = 3;

// SDL gives a finger's place as fractions of the window from its top left corner, not in window
// units as for the mouse: (0.2, 0.25) in a 450 x 800 window is the mouse's (90, 200).
SDL_Event fingerEvent(Uint32 type, float x, float y, SDL_FingerID finger = kFinger) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = kTouchScreen;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1.0f;
  return e;
}
SDL_Event fingerDown(float x, float y, SDL_FingerID f = kFinger) {
  return fingerEvent(SDL_FINGERDOWN, x, y, f);
}
SDL_Event fingerMotion(float x, float y, SDL_FingerID f = kFinger) {
  return fingerEvent(SDL_FINGERMOTION, x, y, f);
}
SDL_Event fingerUp(float x, float y, SDL_FingerID f = kFinger) {
  return fingerEvent(SDL_FINGERUP, x, y, f);
}

// `which` SDL_TOUCH_MOUSEID marks the mouse events that SDL makes up from touches.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// The key a scancode stands for on a US layout (SDL's own keymap needs a video driver).
SDL_Keycode symbolOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE: return SDLK_ESCAPE;
    case SDL_SCANCODE_RETURN: return SDLK_RETURN;
    case SDL_SCANCODE_SPACE: return SDLK_SPACE;
    default: break;
  }
  // Letters stand in alphabetical order in both enumerations, so the distance from A carries over:
  // D is three past A, which gives 'a' + 3 = 'd'.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return SDLK_a + (code - SDL_SCANCODE_A);
  // Keys without a character, such as the arrows, F11 and keypad Enter, have their scancode with
  // SDL's marker bit set as their key symbol.
  return SDL_SCANCODE_TO_KEYCODE(code);
}

// `repeat` marks a key-down that the keyboard sends by itself while the key stays held. SDL
// reports it as another SDL_KEYDOWN, and the flag alone tells it from a fresh press.
SDL_Event key(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = symbolOf(code);
  e.key.keysym.mod = mod;
  return e;
}
SDL_Event keyDown(SDL_Scancode code, Uint16 mod = KMOD_NONE) { return key(code, true, mod); }
SDL_Event keyUp(SDL_Scancode code) { return key(code, false); }

SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}
SDL_Event plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

using Events = std::vector<SDL_Event>;

// SDL_PushEvent takes a pointer to a non-const event, hence the copy in the loop. It returns 1
// when the event was queued, 0 when a filter dropped it and a negative number on an error. A
// failed ASSERT leaves just this helper: the calling test goes on, already marked as failed.
void push(const Events& events) {
  for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

std::string show(Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

::testing::AssertionResult near(Vec2 got, Vec2 want, float tolerance = 1e-3f) {
  // Each axis is compared by itself and a difference equal to the tolerance still passes. A NaN
  // makes the comparison false and so counts as not near.
  if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << show(got) << " is not " << show(want);
}

// --- The input source under test, with the game's input model behind it ------------------

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.setEcho(false);
    // SDL's event queue belongs to the whole process, so events that an earlier test left unread
    // would otherwise turn up in this test's first poll.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    makeSource();
  }
  void TearDown() override { source.reset(); }

  // Also called by tests in mid-run to start afresh. The callbacks capture the fixture and read
  // its members when they are called, so a test may change `box` after the source has been built.
  // On a second call the new source is built before the old one is destroyed.
  void makeSource() {
    SdlInputSource::Host host;
    host.letterbox = [this] { return box; };
    host.toggleFullscreen = [this] { ++toggles; };
    host.resumed = [this] { ++resumes; };
    host.standstill = [this](bool waiting) { standstills.push_back(waiting); };
    source = std::make_unique<SdlInputSource>(std::move(host), log);
  }

  // One frame: the events arrive, then the game polls and reads its input model.
  RawInput frame(const Events& events = {}) {
    // The events must be queued before the poll, which is what reads them. `raw` starts empty on
    // each frame, so whatever it shows was written by this poll; what lasts from frame to frame is
    // kept in `source` and `input`. Tests check the returned raw state for the source's own
    // output, and `input` for presses and releases.
    push(events);
    RawInput raw;
    source->poll(frameIndex++, raw);
    input.update(raw);
    return raw;
  }

  Log log;
  // A window of exactly 9:16, 450 x 800 units, the screen filling it.
  Letterbox box = computeLetterbox(450, 800, 450, 800);
  // Counters for the host's callbacks, which let a test check how often each was called and not
  // merely that it was.
  int toggles = 0;
  int resumes = 0;
  std::vector<bool> standstills;  // what the host was told of the poll's waits, in order
  int frameIndex = 0;
  Input input;
  std::unique_ptr<SdlInputSource> source;
};

// --- Taps and clicks ---------------------------------------------------------------------

// A tap at window point (90, 200), i.e. (0.2, 0.25) of the 450 x 800 window.
constexpr float kTapFx = 0.2f, kTapFy = 0.25f;
constexpr int kTapX = 90, kTapY = 200;
// Screen points are measured from the lower left, so the tap 200 units below the top of an 800
// unit window is at height 800 - 200 = 600.
constexpr Vec2 kTapOnScreen{90, 600};

// Each inner list holds the events of one frame, and an empty one is a frame in which nothing
// arrives. The empty frames at the end give a release that was held back time to come out, and
// would show a second press if there were one.
struct TapCase {
  const char* name;
  std::vector<Events> frames;
};

class Tap : public SdlInputTest, public ::testing::WithParamInterface<TapCase> {};

// Presses and releases are counted over all the frames, without fixing the frame on which they
// come. A finger that goes down and up within one frame must still give both, so the source has to
// spread them over two polls. `pressedAt` starts outside the screen, so that a press that never
// came cannot pass for one at the right point.
TEST_P(Tap, IsOnePressAndOneReleaseAtThePointTapped) {
  int downs = 0, ups = 0;
  Vec2 pressedAt{-1, -1};
  for (const Events& events : GetParam().frames) {
    RawInput raw = frame(events);
    // One device holds the pointer: a finger never comes with a mouse button.
    EXPECT_FALSE(raw.mouseHeld && !raw.touches.empty());
    if (input.pointerDown()) {
      ++downs;
      pressedAt = input.pointerPosition();
    }
    if (input.pointerUp()) ++ups;
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(near(pressedAt, kTapOnScreen));
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_TRUE(input.touches().empty());
}

// The mouse events that SDL makes up for the same tap. They carry the tap's own position, so a
// source that counted them would be caught by the number of presses, not by the place.
const SDL_Event kCopyDown = mouseButton(true, kTapX, kTapY, SDL_TOUCH_MOUSEID);
const SDL_Event kCopyMove = mouseMotion(kTapX, kTapY, SDL_TOUCH_MOUSEID);
const SDL_Event kCopyUp = mouseButton(false, kTapX, kTapY, SDL_TOUCH_MOUSEID);
const SDL_Event kDown = fingerDown(kTapFx, kTapFy);
const SDL_Event kUp = fingerUp(kTapFx, kTapFy);

INSTANTIATE_TEST_SUITE_P(
    SdlInput, Tap,
    ::testing::Values(
        TapCase{"FingerDownThenUp", {{kDown}, {}, {kUp}, {}}},
        TapCase{"FingerWithSdlsMouseCopies", {{kDown, kCopyMove, kCopyDown}, {}, {kUp, kCopyUp}, {}}},
        // The copies straggle into the next frames: counted, they would make a second press.
        TapCase{"MouseCopiesAFrameLate", {{kDown}, {kCopyMove, kCopyDown}, {kUp}, {kCopyUp}, {}}},
        TapCase{"FingerDownAndUpInOneFrame", {{kDown, kUp}, {}, {}}},
        TapCase{"ThatWithMouseCopies", {{kDown, kCopyDown, kUp, kCopyUp}, {}, {}}},
        TapCase{"MouseClick",
                {{mouseMotion(kTapX, kTapY), mouseButton(true, kTapX, kTapY)},
                 {},
                 {mouseButton(false, kTapX, kTapY)},
                 {}}},
        TapCase{"MouseClickInOneFrame",
                {{mouseButton(true, kTapX, kTapY), mouseButton(false, kTapX, kTapY)}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlInputTest, FingerDragMovesThePointerAndSdlsMouseCopiesDoNot) {
  frame({fingerDown(0.5f, 0.5f)});
  // The finger's move leads to 0.6 * 450 = 270 across and 800 - 0.5 * 800 = 400 up. The made-up
  // mouse motion comes later in the same frame and points to (400, 790), so following it would
  // show.
  frame({fingerMotion(0.6f, 0.5f), mouseMotion(400, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerDown());
  EXPECT_TRUE(near(input.pointerPosition(), {270, 400}));
  // A right-button click is not the pointer's button 0.
  frame({fingerUp(0.6f, 0.5f)});
  frame({mouseButton(true, 10, 10)});
  EXPECT_TRUE(input.pointerHeld());
  // Only the button is changed, so this is a right-button release while the left button is still
  // down. It must not end the left button's hold.
  SDL_Event right = mouseButton(false, 10, 10);
  right.button.button = SDL_BUTTON_RIGHT;
  frame({right});
  EXPECT_TRUE(input.pointerHeld());
}

// Fingers 1 and 2 go down in one frame. The second is at 0.9 * 450 = 405 across and 800 - 0.9 *
// 800 = 80 up. The order of the touches matters here: the later finger is read at index 1 and
// moves to index 0 once the first has lifted, while its id stays.
TEST_F(SdlInputTest, TwoFingersAreTwoTouchesAndTheSecondKeepsItsIdWhenTheFirstLifts) {
  RawInput r = frame({fingerDown(0.1f, 0.1f, 1), fingerDown(0.9f, 0.9f, 2)});
  ASSERT_EQ(r.touches.size(), 2u);
  EXPECT_NE(r.touches[0].id, r.touches[1].id);
  int second = r.touches[1].id;
  EXPECT_TRUE(near(r.touches[1].position, {405, 80}));

  r = frame({fingerUp(0.1f, 0.1f, 1)});
  ASSERT_EQ(r.touches.size(), 1u);
  EXPECT_EQ(r.touches[0].id, second);
  // The primary pointer passes to the remaining finger as a fresh press, not as a jump.
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(near(input.pointerPosition(), {405, 80}));

  r = frame({fingerDown(0.5f, 0.5f, 3)});
  ASSERT_EQ(r.touches.size(), 2u);
  // The new finger may take over the lifted one's id, but not the id of the finger still down, or
  // the game would take the two for one touch.
  EXPECT_NE(r.touches[1].id, second);
}

// --- From window to screen ---------------------------------------------------------------

struct MappingCase {
  const char* name;
  int windowW, windowH, outputW, outputH;
  Vec2 window;  // window units, top-left origin
  Vec2 screen;  // screen pixels, lower-left origin
};

class Mapping : public SdlInputTest, public ::testing::WithParamInterface<MappingCase> {};

// The same window point is given once in the mouse's units and once as the finger's fractions, and
// both must reach the same screen pixel. The mouse button is released in between, so that the
// finger is then the one device holding the pointer. The finger's tolerance is wider because
// dividing by the window size and multiplying back rounds.
TEST_P(Mapping, MouseAndFingerLandOnTheSameScreenPixel) {
  const MappingCase& c = GetParam();
  box = computeLetterbox(c.windowW, c.windowH, c.outputW, c.outputH);
  int x = static_cast<int>(c.window.x), y = static_cast<int>(c.window.y);
  RawInput mouse = frame({mouseMotion(x, y), mouseButton(true, x, y)});
  EXPECT_TRUE(mouse.mouseHeld);
  EXPECT_TRUE(near(mouse.mousePosition, c.screen)) << "mouse";
  frame({mouseButton(false, x, y)});

  RawInput touch = frame({fingerDown(c.window.x / static_cast<float>(c.windowW),
                                     c.window.y / static_cast<float>(c.windowH))});
  ASSERT_EQ(touch.touches.size(), 1u);
  EXPECT_TRUE(near(touch.touches[0].position, c.screen, 0.05f)) << "finger";
}

// Points in the bars are not clamped: they come out below zero or past the screen's edge. In the
// last case the output has two pixels a unit, so x = 725 is output pixel 1450; less the left bar
// of 550 pixels that gives 900, the screen's right edge, and the window's top gives height 1600.
INSTANTIATE_TEST_SUITE_P(
    SdlInput, Mapping,
    ::testing::Values(
        MappingCase{"ExactWindowTopLeft", 450, 800, 450, 800, {0, 0}, {0, 800}},
        MappingCase{"ExactWindowCentre", 450, 800, 450, 800, {225, 400}, {225, 400}},
        // 1000 x 800: the screen is 450 x 800 with bars of 275 on either side.
        MappingCase{"WideWindowLowerLeftOfScreen", 1000, 800, 1000, 800, {275, 800}, {0, 0}},
        MappingCase{"WideWindowInTheLeftBar", 1000, 800, 1000, 800, {100, 400}, {-175, 400}},
        // 450 x 1000: bars of 100 above and below.
        MappingCase{"TallWindowTopOfScreen", 450, 1000, 450, 1000, {225, 100}, {225, 800}},
        MappingCase{"TallWindowInTheBottomBar", 450, 1000, 450, 1000, {225, 950}, {225, -50}},
        // Twice as many output pixels as window units: screen pixels are output pixels.
        MappingCase{"HighDensityDisplay", 450, 800, 900, 1600, {225, 400}, {450, 800}},
        MappingCase{"HighDensityWideWindow", 1000, 800, 2000, 1600, {725, 0}, {900, 1600}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Game controllers --------------------------------------------------------------------

// A game controller that exists only in memory (SDL's virtual joystick), with the standard
// buttons and axes mapped one to one.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each axis and button, the lowest n bits set, tells SDL that the pad has all of
    // the standard controls. Six axes, for instance, give (1 << 6) - 1 = 63.
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.name = "Virtual pad";
    int index = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The pad is kept as an opened joystick because the calls that set its axes and buttons need
    // one. The device index is not kept, since it may shift when another pad comes or goes.
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
  }
  ~VirtualPad() { unplug(); }
  // The object owns its opened joystick, and a copy would close and detach it a second time.
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void axis(SDL_GameControllerAxis a, Sint16 value) {
    EXPECT_EQ(SDL_JoystickSetVirtualAxis(joystick_, a, value), 0) << SDL_GetError();
  }
  void button(SDL_GameControllerButton b, bool down) {
    EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED), 0)
        << SDL_GetError();
  }
  // The instance id has to be read while the joystick is open; it then serves to find the pad's
  // present device index, which detaching asks for. Closing alone would leave the virtual device
  // plugged in. Clearing the pointer lets a test unplug by hand and the destructor run afterwards
  // without harm.
  void unplug() {
    if (!joystick_) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

class Gamepad : public SdlInputTest {
 protected:
  void TearDown() override {
    pads.clear();  // before the source lets go of SDL's controller subsystem
    SdlInputTest::TearDown();
  }
  // Needs SDL's joystick subsystem running, which the source or the test itself holds. Each pad is
  // held by pointer, so the returned reference stays valid when a further pad makes the vector
  // grow.
  VirtualPad& plugIn() { return *pads.emplace_back(std::make_unique<VirtualPad>()); }
  std::vector<std::unique_ptr<VirtualPad>> pads;
};

TEST_F(Gamepad, ControllerPluggedInWhileRunningIsUsedAndUnpluggingItLetsGo) {
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(source->gamepadCount(), 0);

  VirtualPad& pad = plugIn();
  // The controls are set before the source has seen the pad at all: a single poll must both open
  // the new controller and read its state.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.button(SDL_CONTROLLER_BUTTON_X, true);
  RawInput r = frame();
  EXPECT_EQ(source->gamepadCount(), 1);
  EXPECT_TRUE(near(r.gamepad.leftStick, {1, 0}));
  EXPECT_TRUE(r.gamepad.west);

  // Stick and button are still pushed when the pad goes, so the rest state afterwards must come
  // from dropping the controller, not from a release.
  pad.unplug();
  r = frame();
  EXPECT_EQ(source->gamepadCount(), 0);
  EXPECT_TRUE(near(r.gamepad.leftStick, {0, 0}));
  EXPECT_FALSE(r.gamepad.west);
}

TEST_F(Gamepad, ControllerPluggedInBeforeTheGameStartsIsUsed) {
  // Without the fixture's source the test has to hold the joystick subsystem itself in order to
  // plug in a pad. The new source then finds the controller already there.
  source.reset();
  SdlSubsystem joysticks(SDL_INIT_JOYSTICK);
  ASSERT_TRUE(joysticks.ok()) << joysticks.error();
  VirtualPad& pad = plugIn();
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  makeSource();
  RawInput r = frame();
  EXPECT_EQ(source->gamepadCount(), 1);
  EXPECT_TRUE(r.gamepad.south);
  pads.clear();
}

// The runner's arrangement: the source logs into a log made before the engine, which passes
// the lines on to the game's log once it exists. Later plugs reach the game's log as they happen.
TEST_F(Gamepad, PlugsWhileRunningReachTheGamesLogAsTheyHappen) {
  Log gameLog;
  gameLog.setEcho(false);
  log.forwardTo(gameLog);
  frame();
  VirtualPad& pad = plugIn();
  frame();
  ASSERT_FALSE(gameLog.lines().empty());
  EXPECT_EQ(gameLog.lines().back(), "Input: game controller connected: Virtual pad");
  pad.unplug();
  frame();
  EXPECT_EQ(gameLog.lines().back(), "Input: game controller disconnected");
}

struct PadCase {
  const char* name;
  std::vector<std::pair<SDL_GameControllerButton, bool>> buttons;
  std::vector<std::pair<SDL_GameControllerAxis, Sint16>> axes;
  GamepadState want;
};

class PadControls : public Gamepad, public ::testing::WithParamInterface<PadCase> {};

// Unlike the test of plugging in while running, this gives the pad a frame of its own to be
// opened, so that the second frame shows nothing but the effect of the case's controls. Controls
// that a case leaves out of `want` must be at rest.
TEST_P(PadControls, GiveTheGamepadState) {
  const PadCase& c = GetParam();
  VirtualPad& pad = plugIn();
  frame();
  for (auto [b, down] : c.buttons) pad.button(b, down);
  for (auto [a, value] : c.axes) pad.axis(a, value);
  RawInput r = frame();
  EXPECT_TRUE(near(r.gamepad.leftStick, c.want.leftStick, 2e-3f));
  EXPECT_EQ(r.gamepad.west, c.want.west);
  EXPECT_EQ(r.gamepad.south, c.want.south);
}

INSTANTIATE_TEST_SUITE_P(
    SdlInput, PadControls,
    ::testing::Values(
        // Positions, not labels: west is the left face button, south the bottom one.
        PadCase{"LeftFaceButtonIsWest", {{SDL_CONTROLLER_BUTTON_X, true}}, {}, {{}, true, false}},
        PadCase{"BottomFaceButtonIsSouth", {{SDL_CONTROLLER_BUTTON_A, true}}, {}, {{}, false, true}},
        PadCase{"RightAndTopFaceButtonsAreNeither",
                {{SDL_CONTROLLER_BUTTON_B, true}, {SDL_CONTROLLER_BUTTON_Y, true}}, {}, {}},
        PadCase{"StickRight", {}, {{SDL_CONTROLLER_AXIS_LEFTX, 32767}}, {{1, 0}}},
        PadCase{"StickLeft", {}, {{SDL_CONTROLLER_AXIS_LEFTX, -32768}}, {{-1, 0}}},
        // SDL's y axis points down; the game's points up.
        PadCase{"StickUp", {}, {{SDL_CONTROLLER_AXIS_LEFTY, -32768}}, {{0, 1}}},
        PadCase{"StickDown", {}, {{SDL_CONTROLLER_AXIS_LEFTY, 32767}}, {{0, -1}}},
        // A corner of a square stick gate is no further than full tilt.
        PadCase{"StickCornerIsFullTilt",
                {}, {{SDL_CONTROLLER_AXIS_LEFTX, 32767}, {SDL_CONTROLLER_AXIS_LEFTY, 32767}},
                {{0.7071f, -0.7071f}}},
        // A stick at rest rarely reads zero; a little drift is nothing.
        PadCase{"StickDriftIsNothing",
                {}, {{SDL_CONTROLLER_AXIS_LEFTX, 3000}, {SDL_CONTROLLER_AXIS_LEFTY, -3000}}, {}},
        PadCase{"RightStickIsNotTheStick", {}, {{SDL_CONTROLLER_AXIS_RIGHTX, 32767}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first stick is at about 20000 / 32767 = 0.61 and the second at full tilt, so the second is
// taken whole: (0, 1), not a sum such as (0.61, 1). Buttons are joined instead, south coming from
// the first pad and west from the second.
TEST_F(Gamepad, TwoControllersAddUpButtonsAndTheStickPushedFurthestWins) {
  VirtualPad& a = plugIn();
  VirtualPad& b = plugIn();
  a.axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  b.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  a.button(SDL_CONTROLLER_BUTTON_A, true);
  b.button(SDL_CONTROLLER_BUTTON_X, true);
  RawInput r = frame();
  EXPECT_EQ(source->gamepadCount(), 2);
  EXPECT_TRUE(near(r.gamepad.leftStick, {0, 1}, 2e-3f));
  EXPECT_TRUE(r.gamepad.west);
  EXPECT_TRUE(r.gamepad.south);
}

// --- The keyboard as a gamepad -----------------------------------------------------------

struct KeysCase {
  const char* name;
  std::vector<SDL_Scancode> held;
  GamepadState want;
};

class KeyboardPad : public SdlInputTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeyboardPad, HeldKeysGiveTheGamepadState) {
  // All keys go down in one frame and up in another, so a case checks the combination and not the
  // order of pressing.
  Events down;
  for (SDL_Scancode k : GetParam().held) down.push_back(keyDown(k));
  RawInput r = frame(down);
  const GamepadState& want = GetParam().want;
  EXPECT_TRUE(near(r.gamepad.leftStick, want.leftStick));
  EXPECT_EQ(r.gamepad.west, want.west);
  EXPECT_EQ(r.gamepad.south, want.south);
  // Letting go of everything lets go of the pad.
  Events up;
  for (SDL_Scancode k : GetParam().held) up.push_back(keyUp(k));
  r = frame(up);
  EXPECT_TRUE(near(r.gamepad.leftStick, {0, 0}));
  EXPECT_FALSE(r.gamepad.west || r.gamepad.south);
}

// One over the square root of two: a direction with this much on both axes has length 1.
constexpr float kDiagonal = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    SdlInput, KeyboardPad,
    ::testing::Values(
        KeysCase{"RightArrow", {SDL_SCANCODE_RIGHT}, {{1, 0}}},
        KeysCase{"LeftArrow", {SDL_SCANCODE_LEFT}, {{-1, 0}}},
        KeysCase{"UpArrow", {SDL_SCANCODE_UP}, {{0, 1}}},
        KeysCase{"DownArrow", {SDL_SCANCODE_DOWN}, {{0, -1}}},
        KeysCase{"D", {SDL_SCANCODE_D}, {{1, 0}}},
        KeysCase{"A", {SDL_SCANCODE_A}, {{-1, 0}}},
        KeysCase{"W", {SDL_SCANCODE_W}, {{0, 1}}},
        KeysCase{"S", {SDL_SCANCODE_S}, {{0, -1}}},
        // Diagonals are as long as a round stick's.
        KeysCase{"UpAndLeft", {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, {{-kDiagonal, kDiagonal}}},
        KeysCase{"DAndS", {SDL_SCANCODE_S, SDL_SCANCODE_D}, {{kDiagonal, -kDiagonal}}},
        KeysCase{"OppositesCancel", {SDL_SCANCODE_LEFT, SDL_SCANCODE_D}, {{0, 0}}},
        KeysCase{"ArrowAndLetterOfOneWay", {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D}, {{1, 0}}},
        KeysCase{"ZIsWest", {SDL_SCANCODE_Z}, {{}, true, false}},
        KeysCase{"XIsSouth", {SDL_SCANCODE_X}, {{}, false, true}},
        KeysCase{"MoveAndFire", {SDL_SCANCODE_W, SDL_SCANCODE_X}, {{0, 1}, false, true}},
        KeysCase{"OtherKeysAreNothing", {SDL_SCANCODE_Q, SDL_SCANCODE_SPACE}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's stick action reads the stick once, when it is pushed; the keyboard lets the stick
// go for a frame whenever its direction changes, so that the action reads the new one.
class KeyboardMove : public SdlInputTest {
 protected:
  // Every performed and cancelled move is noted as text in one list, so that a test can compare
  // the whole sequence, the gaps included. The action map is enabled last, when both callbacks are
  // in place.
  void SetUp() override {
    SdlInputTest::SetUp();
    controls = std::make_unique<PlayerControls>(input.actions());
    controls->GamePlay().Move().addPerformed(
        [this](const InputAction::CallbackContext& c) { moves.push_back(show(c.readVec2())); });
    controls->GamePlay().Move().addCanceled(
        [this](const InputAction::CallbackContext&) { moves.push_back("let go"); });
    controls->GamePlay().Enable();
  }
  // Frames without events leave room for the frame in which the stick is let go and for the new
  // direction after it. They also show that a direction merely held adds nothing to `moves`.
  void settle() {
    for (int i = 0; i < 3; ++i) frame();
  }
  std::unique_ptr<PlayerControls> controls;
  std::vector<std::string> moves;
};

TEST_F(KeyboardMove, RollingFromOneArrowToTheOppositeOneTurnsTheCockroach) {
  frame({keyDown(SDL_SCANCODE_RIGHT)});
  settle();
  // Both key events fall into one frame, so the keys are never seen all released. The "let go" in
  // the expected list can therefore come only from the source's own gap between two directions.
  frame({keyUp(SDL_SCANCODE_RIGHT), keyDown(SDL_SCANCODE_LEFT)});
  settle();
  EXPECT_EQ(moves, (std::vector<std::string>{show({1, 0}), "let go", show({-1, 0})}));
}

TEST_F(KeyboardMove, AddingASecondArrowGoesDiagonalAndDroppingItGoesStraightAgain) {
  frame({keyDown(SDL_SCANCODE_UP)});
  settle();
  frame({keyDown(SDL_SCANCODE_RIGHT)});
  settle();
  frame({keyUp(SDL_SCANCODE_UP)});
  settle();
  EXPECT_EQ(moves, (std::vector<std::string>{show({0, 1}), "let go",
                                             show({kDiagonal, kDiagonal}), "let go",
                                             show({1, 0})}));
}

TEST_F(KeyboardMove, HoldingOneDirectionReadsItOnce) {
  frame({keyDown(SDL_SCANCODE_A)});
  settle();
  // A key repeat and a second key for the same way leave the direction at (-1, 0). As it has not
  // changed there must be no gap, and so no second move.
  frame({key(SDL_SCANCODE_A, true, KMOD_NONE, true), keyDown(SDL_SCANCODE_LEFT)});
  settle();
  EXPECT_EQ(moves, (std::vector<std::string>{show({-1, 0})}));
}

// No key-up events are sent here: the loss of focus by itself must clear the held keys, or the
// cockroach would keep running while the player is in another window.
TEST_F(SdlInputTest, KeysHeldWhenTheWindowLosesFocusAreLetGo) {
  RawInput r = frame({keyDown(SDL_SCANCODE_RIGHT), keyDown(SDL_SCANCODE_Z)});
  EXPECT_TRUE(r.gamepad.west);
  r = frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(near(r.gamepad.leftStick, {0, 0}));
  EXPECT_FALSE(r.gamepad.west);
}

// The key's full tilt beats the controller's half tilt of about 16000 / 32767 = 0.49 and is not
// mixed with it. Once the key is up, the controller's stick shows again. The bound of -0.3 asks
// for a clear push to the left without fixing how the dead zone scales it.
TEST_F(Gamepad, KeyboardAndControllerTogether) {
  VirtualPad& pad = plugIn();
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -16000);  // about half left
  RawInput r = frame({keyDown(SDL_SCANCODE_UP), keyDown(SDL_SCANCODE_X)});
  EXPECT_TRUE(near(r.gamepad.leftStick, {0, 1}));
  EXPECT_TRUE(r.gamepad.south);
  r = frame({keyUp(SDL_SCANCODE_UP)});
  EXPECT_LT(r.gamepad.leftStick.x, -0.3f);
  EXPECT_FLOAT_EQ(r.gamepad.leftStick.y, 0.0f);
}

// --- Back key, fullscreen keys, closing --------------------------------------------------

class BackKey : public SdlInputTest, public ::testing::WithParamInterface<SDL_Scancode> {};

TEST_P(BackKey, GivesOneBackPressPerPress) {
  EXPECT_TRUE(frame({keyDown(GetParam())}).backPressed);
  EXPECT_TRUE(input.backKeyDown());
  // Held, and with the keyboard's own repeats: no further presses.
  EXPECT_FALSE(frame().backPressed);
  EXPECT_FALSE(frame({key(GetParam(), true, KMOD_NONE, true)}).backPressed);
  // The release gives no press, but it must re-arm the key so that the next key-down counts again.
  EXPECT_FALSE(frame({keyUp(GetParam())}).backPressed);
  EXPECT_TRUE(frame({keyDown(GetParam())}).backPressed);
  // Not a gamepad control.
  EXPECT_FALSE(input.gamepad().west || input.gamepad().south);
}

INSTANTIATE_TEST_SUITE_P(SdlInput, BackKey,
                         ::testing::Values(SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK),
                         [](const auto& info) {
                           return info.param == SDL_SCANCODE_ESCAPE ? "Escape" : "AndroidBack";
                         });

// All of a case's events arrive in one frame, so `toggles` counts the key presses the source acted
// on, not the frames.
struct ToggleCase {
  const char* name;
  Events events;
  int toggles;
};

class FullscreenKeys : public SdlInputTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(FullscreenKeys, Toggle) {
  RawInput r = frame(GetParam().events);
  EXPECT_EQ(toggles, GetParam().toggles);
  EXPECT_FALSE(r.backPressed);
}

INSTANTIATE_TEST_SUITE_P(
    SdlInput, FullscreenKeys,
    ::testing::Values(
        ToggleCase{"F11", {keyDown(SDL_SCANCODE_F11), keyUp(SDL_SCANCODE_F11)}, 1},
        ToggleCase{"AltEnter", {keyDown(SDL_SCANCODE_RETURN, KMOD_LALT)}, 1},
        ToggleCase{"RightAltKeypadEnter", {keyDown(SDL_SCANCODE_KP_ENTER, KMOD_RALT)}, 1},
        ToggleCase{"EnterAlone", {keyDown(SDL_SCANCODE_RETURN)}, 0},
        ToggleCase{"HeldF11RepeatsNothing",
                   {keyDown(SDL_SCANCODE_F11), key(SDL_SCANCODE_F11, true, KMOD_NONE, true),
                    key(SDL_SCANCODE_F11, true, KMOD_NONE, true)},
                   1},
        ToggleCase{"TwiceIsBack",
                   {keyDown(SDL_SCANCODE_F11), keyUp(SDL_SCANCODE_F11),
                    keyDown(SDL_SCANCODE_RETURN, KMOD_LALT)},
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlInputTest, ClosingTheWindowOrQuittingAsksToQuit) {
  EXPECT_FALSE(frame().quit);
  EXPECT_TRUE(frame({windowEvent(SDL_WINDOWEVENT_CLOSE)}).quit);
  // A fresh source, so that the second request to quit cannot be the first one still remembered.
  makeSource();
  EXPECT_TRUE(frame({plain(SDL_QUIT)}).quit);
}

// --- Standing still while minimised ------------------------------------------------------

struct PauseCase {
  const char* name;
  SDL_Event away, back;
};

class Pause : public SdlInputTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(Pause, AwayAndBackInOneFrameResumesOnceWithoutLosingInput) {
  // An ordinary frame first, because a window hidden and shown before the first poll gives no
  // notice. The key pressed between leaving and coming back must still arrive in the same poll.
  frame();
  RawInput r = frame({GetParam().away, keyDown(SDL_SCANCODE_X),
                      GetParam().back});
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(r.gamepad.south);
  // The game hears of it once, though it is back already.
  EXPECT_TRUE(r.hidden);
  EXPECT_FALSE(frame().hidden);
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(standstills.empty());  // no wait, so the sound never stopped
}

// The same pair of events is sent twice: in the first poll it belongs to the window being opened
// and is ignored, in the second it is a real absence and is reported.
TEST_F(SdlInputTest, TheNewWindowsHideAndShowBeforeTheFirstPollAreNoNotice) {
  EXPECT_FALSE(frame({windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN)})
                   .hidden);
  EXPECT_TRUE(frame({windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN)})
                  .hidden);
}

// The poll blocks the test's own thread, so the event that brings the game back has to be pushed
// from another one.
TEST_P(Pause, PollWaitsUntilTheGameIsBack) {
  std::atomic<bool> back{false};
  push({GetParam().away});
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Set before the event is pushed: a poll that returns because of the event then finds the flag
    // true, while one that did not wait finds it false.
    back = true;
    SDL_Event e = GetParam().back;
    SDL_PushEvent(&e);
  });
  frame();
  // Read before the join, since by the time the thread has ended the flag is true in any case.
  bool wasBack = back;
  later.join();
  EXPECT_TRUE(wasBack);
  EXPECT_EQ(resumes, 1);
  // The sound stands still for exactly the wait.
  EXPECT_EQ(standstills, (std::vector<bool>{true, false}));
}

// Nothing brings the game back here, so a wait that did not heed the quit would leave this test
// hanging rather than failing.
TEST_P(Pause, QuittingWhileAwayEndsTheWait) {
  RawInput r = frame({GetParam().away, plain(SDL_QUIT)});
  EXPECT_TRUE(r.quit);
}

// The last pair are the events SDL sends on mobile systems, where an app goes to the background
// instead of being minimised. They carry no window data, hence `plain`.
INSTANTIATE_TEST_SUITE_P(
    SdlInput, Pause,
    ::testing::Values(
        PauseCase{"Minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                  windowEvent(SDL_WINDOWEVENT_RESTORED)},
        PauseCase{"Hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN)},
        PauseCase{"Background", plain(SDL_APP_WILLENTERBACKGROUND),
                  plain(SDL_APP_DIDENTERFOREGROUND)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
