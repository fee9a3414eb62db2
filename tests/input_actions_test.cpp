// The input-action layer: parsing of action assets, the press and release thresholds of button
// actions, cancel on disable, and lookups that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/actions.h"

namespace rr {
namespace {

// The shape of the game's own asset: one map, a stick action and two button actions.
const char* kGamePlayAsset = R"({
  "name": "TestControls",
  "maps": [{
    "name": "GamePlay",
    "id": "0f3c2a10-1111-4a2b-9c3d-000000000001",
    "actions": [
      {"name": "Move", "type": "Button", "id": "0f3c2a10-1111-4a2b-9c3d-000000000002",
       "expectedControlType": "", "processors": "", "interactions": ""},
      {"name": "AttackA", "type": "Button", "id": "0f3c2a10-1111-4a2b-9c3d-000000000003",
       "expectedControlType": "", "processors": "", "interactions": ""},
      {"name": "AttackB", "type": "Button", "id": "0f3c2a10-1111-4a2b-9c3d-000000000004",
       "expectedControlType": "", "processors": "", "interactions": ""}
    ],
    "bindings": [
      {"name": "", "id": "0f3c2a10-1111-4a2b-9c3d-000000000005", "path": "<Gamepad>/leftStick",
       "interactions": "", "processors": "", "groups": "", "action": "Move",
       "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "0f3c2a10-1111-4a2b-9c3d-000000000006", "path": "<Gamepad>/buttonWest",
       "interactions": "", "processors": "", "groups": "", "action": "AttackA",
       "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "0f3c2a10-1111-4a2b-9c3d-000000000007", "path": "<Gamepad>/buttonSouth",
       "interactions": "", "processors": "", "groups": "", "action": "AttackB",
       "isComposite": false, "isPartOfComposite": false}
    ]
  }],
  "controlSchemes": []
})";

// Expected and logged texts both pass through here, so they compare equal despite float rounding.
// std::to_string prints six decimals: {0.6f, 0} gives "(0.600000,0.000000)".
std::string show(Vec2 v) { return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ")"; }

// Records every notification of the three actions as "Name performed (x,y)" / "Name canceled".
class GamePlayMap : public ::testing::Test {
 protected:
  void SetUp() override {
    asset = InputActionAsset::fromJson(kGamePlayAsset, system);
    // The asset owns the map, so this pointer dangles once the asset is reset. After that the
    // tests use it only as an address to ask the system about.
    map = &asset->findActionMap("GamePlay");
    for (const char* name : {"Move", "AttackA", "AttackB"}) {
      InputAction& a = map->findAction(name);
      std::string n = name;
      // The name is captured by value because the handler runs long after the loop's local is
      // gone. These handlers are added first, so they log before any handler a test adds later,
      // which the tests with destroying handlers rely on.
      a.addPerformed([this, n](const InputAction::CallbackContext& c) {
        log.push_back(n + " performed " + show(c.readVec2()));
      });
      a.addCanceled([this, n](const InputAction::CallbackContext& c) {
        log.push_back(n + " canceled " + show(c.readVec2()));
      });
    }
    // The map takes part in updates only once enabled, so this comes after the handlers are in
    // place.
    map->enable();
  }
  std::vector<std::string> stick(Vec2 v) {
    // A fresh state on each call means the buttons count as released whenever only the stick is
    // driven.
    GamepadState pad;
    pad.leftStick = v;
    return update(pad);
  }
  std::vector<std::string> update(const GamepadState& pad) {
    // Clearing first makes the result hold the notifications of this one update. Calls that notify
    // outside an update, such as disable(), need the test to clear the log itself.
    log.clear();
    system.update(pad);
    return log;
  }

  // Declared before the asset so that it is destroyed after it: a map takes itself out of the
  // system when it is destroyed.
  InputSystem system;
  std::unique_ptr<InputActionAsset> asset;
  InputActionMap* map = nullptr;
  std::vector<std::string> log;
};

TEST_F(GamePlayMap, ParsesNamesTypesAndBindings) {
  EXPECT_EQ(asset->name(), "TestControls");
  EXPECT_EQ(map->id(), "0f3c2a10-1111-4a2b-9c3d-000000000001");
  // The stick action is a "Button" as well, which is why it has press and release thresholds
  // instead of reporting each movement.
  InputAction& move = map->findAction("Move");
  EXPECT_EQ(move.type(), "Button");
  EXPECT_EQ(move.bindings(), std::vector<std::string>{"<Gamepad>/leftStick"});
  EXPECT_EQ(map->findAction("AttackB").bindings(), std::vector<std::string>{"<Gamepad>/buttonSouth"});
}

// Steps run in order on one map, so each starts from the state the step before it left. An empty
// notification list means the update must stay silent.
struct StickStep {
  Vec2 stick;
  std::vector<std::string> notifications;
  bool inProgress;
  Vec2 value;  // readVec2 after the step
};
struct StickCase {
  const char* name;
  std::vector<StickStep> steps;
};

const std::string kP06 = "Move performed " + show({0.6f, 0});

class StickThresholds : public GamePlayMap, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickThresholds, PerformAndCancel) {
  int i = 0;
  for (const StickStep& s : GetParam().steps) {
    // The steps share the same assertions, so the trace is what tells which of them failed.
    SCOPED_TRACE("step " + std::to_string(i++) + " stick " + show(s.stick));
    // This call runs the update, so it has to come before the two checks of the resulting state.
    EXPECT_EQ(stick(s.stick), s.notifications);
    InputAction& move = map->findAction("Move");
    EXPECT_EQ(move.inProgress(), s.inProgress);
    EXPECT_EQ(move.readVec2(), s.value);
  }
}

// The action performs at a length of 0.5 or more and cancels below 0.375. From rest, 0.49 does
// nothing, while 0.45 after a press keeps it going. The diagonal (-0.4, 0.4) has a length of about
// 0.566 and so performs.
INSTANTIATE_TEST_SUITE_P(
    Move, StickThresholds,
    ::testing::Values(
        // The value read at the crossing stays while the stick is pushed further, and after it
        // falls back between the thresholds; below the release threshold it cancels.
        StickCase{"KeepsValueReadAtCrossing",
                  {{{0.3f, 0}, {}, false, {}},
                   {{0.6f, 0}, {kP06}, true, {0.6f, 0}},
                   {{0.9f, 0}, {}, true, {0.6f, 0}},
                   {{0, 1}, {}, true, {0.6f, 0}},
                   {{0.45f, 0}, {}, true, {0.6f, 0}},
                   {{0.3f, 0}, {"Move canceled " + show({})}, false, {}}}},
        StickCase{"BetweenThresholdsFromRestDoesNothing",
                  {{{0.4f, 0}, {}, false, {}}, {{0.49f, 0}, {}, false, {}}, {{0, 0}, {}, false, {}}}},
        // Exactly the press threshold performs; exactly the release threshold does not cancel.
        StickCase{"ThresholdsAreInclusiveAndStrict",
                  {{{0, 0.5f}, {"Move performed " + show({0, 0.5f})}, true, {0, 0.5f}},
                   {{0, 0.375f}, {}, true, {0, 0.5f}},
                   {{0, 0.374f}, {"Move canceled " + show({})}, false, {}}}},
        // The actuation is the vector's length: neither component alone reaches 0.5.
        StickCase{"DiagonalUsesLength",
                  {{{-0.4f, 0.4f}, {"Move performed " + show({-0.4f, 0.4f})}, true, {-0.4f, 0.4f}}}},
        StickCase{"PressAgainReadsNewValue",
                  {{{0.6f, 0}, {kP06}, true, {0.6f, 0}},
                   {{0, 0}, {"Move canceled " + show({})}, false, {}},
                   {{0, -0.8f}, {"Move performed " + show({0, -0.8f})}, true, {0, -0.8f}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayMap, ButtonsPerformOnceWhileHeldAndCancelOnRelease) {
  GamepadState pad;
  pad.west = true;
  // A held button reads as the vector (1, 0), so buttons and the stick can share one handler form.
  EXPECT_EQ(update(pad), std::vector<std::string>{"AttackA performed " + show({1, 0})});
  pad.south = true;
  // West is still held, but only a change of state notifies, so AttackA is absent here. The same
  // pad sent again below gives nothing at all.
  EXPECT_EQ(update(pad), std::vector<std::string>{"AttackB performed " + show({1, 0})});
  EXPECT_TRUE(update(pad).empty());
  pad.west = false;
  EXPECT_EQ(update(pad), std::vector<std::string>{"AttackA canceled " + show({})});
  EXPECT_TRUE(map->findAction("AttackB").inProgress());
}

TEST_F(GamePlayMap, DisableCancelsEverythingInProgressAndStopsUpdates) {
  GamepadState pad;
  pad.leftStick = {0.7f, 0};
  pad.south = true;
  update(pad);
  // The log still holds the two performed entries, and disable() notifies outside update(), so it
  // would append to them.
  log.clear();
  map->disable();
  EXPECT_FALSE(map->enabled());
  // Cancels follow the order of the actions in the map and skip AttackA, which was not in
  // progress. The value is already zero when the handler reads it.
  EXPECT_EQ(log, (std::vector<std::string>{"Move canceled " + show({}), "AttackB canceled " + show({})}));
  EXPECT_EQ(map->findAction("Move").readVec2(), Vec2{});
  EXPECT_FALSE(system.contains(map));

  // Held controls do nothing while the map is off.
  EXPECT_TRUE(update(pad).empty());
  // Enabled again while still held: they perform at the next update.
  map->enable();
  // The cancel put both actions back at rest, so the held controls count as new presses without
  // having been let go.
  EXPECT_EQ(update(pad), (std::vector<std::string>{"Move performed " + show({0.7f, 0}),
                                                   "AttackB performed " + show({1, 0})}));
}

TEST_F(GamePlayMap, DisablingAnIdleMapNotifiesNothing) {
  map->disable();
  // The second call covers a map that is already off.
  map->disable();
  EXPECT_TRUE(log.empty());
}

TEST_F(GamePlayMap, HandlersRunInAdditionOrder) {
  std::vector<int> order;
  InputAction& a = map->findAction("AttackA");
  // These handlers hold a reference to a local, so no update may run once this test body has
  // ended.
  a.addPerformed([&](const InputAction::CallbackContext&) { order.push_back(2); });
  a.addPerformed([&](const InputAction::CallbackContext&) { order.push_back(3); });
  GamepadState pad;
  pad.west = true;
  EXPECT_EQ(update(pad).size(), 1u);  // the fixture's own handler came first
  EXPECT_EQ(order, (std::vector<int>{2, 3}));
}

TEST_F(GamePlayMap, HandlerDisablingItsMapLeavesTheRestIdle) {
  // The map is switched off in the middle of its own update. Move's cancel is delivered inside
  // this call, right after its performed entry, and AttackA, next in line, is not started although
  // west is held.
  map->findAction("Move").addPerformed([this](const InputAction::CallbackContext&) { map->disable(); });
  GamepadState pad;
  pad.leftStick = {1, 0};
  pad.west = true;
  EXPECT_EQ(update(pad), (std::vector<std::string>{"Move performed " + show({1, 0}),
                                                   "Move canceled " + show({})}));
  EXPECT_FALSE(map->findAction("AttackA").inProgress());
}

TEST_F(GamePlayMap, DestroyedMapLeavesTheSystem) {
  // Resetting the asset destroys the map while it is still enabled, so the map has to leave the
  // system without a disable() call.
  asset.reset();
  EXPECT_FALSE(system.contains(map));
  GamepadState pad;
  pad.west = true;
  system.update(pad);  // must not touch the freed map
  EXPECT_TRUE(log.empty());
}

TEST_F(GamePlayMap, HandlerDestroyingItsMapEndsTheDelivery) {
  InputAction& move = map->findAction("Move");
  // The reset frees the map, its actions and the handlers being called, so the delivery must end
  // without touching them again. The "after" handler and AttackA both stay silent, and destruction
  // sends no cancel for Move.
  move.addPerformed([this](const InputAction::CallbackContext&) { asset.reset(); });
  move.addPerformed([this](const InputAction::CallbackContext&) { log.push_back("after"); });
  GamepadState pad;
  pad.leftStick = {1, 0};
  pad.west = true;
  EXPECT_EQ(update(pad), std::vector<std::string>{"Move performed " + show({1, 0})});
  EXPECT_FALSE(system.contains(map));
}

TEST_F(GamePlayMap, CanceledHandlerDestroyingItsMapEndsTheDisable) {
  GamepadState pad;
  pad.leftStick = {1, 0};
  pad.west = true;
  // Leaves both Move and AttackA in progress, so disable() has a second action to cancel when the
  // first one's handler destroys the map.
  update(pad);
  map->findAction("Move").addCanceled([this](const InputAction::CallbackContext&) { asset.reset(); });
  log.clear();
  map->disable();
  // The fixture's handler logs Move's cancel before the added one resets the asset. AttackA's
  // cancel would have come next, but its action no longer exists.
  EXPECT_EQ(log, std::vector<std::string>{"Move canceled " + show({})});
}

TEST_F(GamePlayMap, MissingNamesThrowNamingThem) {
  try {
    asset->findActionMap("Menu");
    // Reached only when the lookup did not throw. FAIL() returns from the test, so the second
    // lookup is then not tried.
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Menu\""), std::string::npos) << e.what();
  }
  try {
    map->findAction("Jump");
    FAIL() << "no error";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Jump\""), std::string::npos) << e.what();
  }
}

// Each refusal throws the same InputError, so the fragment in mentions is what shows that the
// asset was refused for the intended reason.
struct BadAsset {
  const char* name;
  std::string json;
  const char* mentions;  // part of the message
};

// Wraps one binding in an asset that is otherwise accepted, with the single button action "Go", so
// a refusal can only come from the binding.
std::string withBinding(const std::string& binding) {
  return R"({"name": "X", "maps": [{"name": "M", "actions": [{"name": "Go", "type": "Button"}],
             "bindings": [)" + binding + "]}]}";
}

class RefusedAsset : public ::testing::TestWithParam<BadAsset> {};

TEST_P(RefusedAsset, ThrowsInputError) {
  InputSystem system;
  try {
    // The result is dropped because only the exception matters. Parsing takes the system as well,
    // so each case gets its own.
    InputActionAsset::fromJson(GetParam().json, system);
    FAIL() << "accepted";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
  }
}

// The cases go from text that does not parse, through wrong or missing structure, to well-formed
// content that is not supported. Composites, interactions and "Value" actions are refused when the
// asset is read, not ignored. A repeated action name is refused too, since findAction() looks
// actions up by name alone.
INSTANTIATE_TEST_SUITE_P(
    Parse, RefusedAsset,
    ::testing::Values(
        BadAsset{"NotJson", R"({"name": "X", "maps": [)", "not valid JSON"},
        BadAsset{"NotAnObject", "[1, 2]", "must be an object"},
        BadAsset{"NoMaps", R"({"name": "X"})", "\"maps\""},
        BadAsset{"MapWithoutName", R"({"maps": [{"actions": [], "bindings": []}]})", "\"name\""},
        BadAsset{"UnknownPath",
                 withBinding(R"({"path": "<Gamepad>/rightStick", "action": "Go"})"),
                 "<Gamepad>/rightStick"},
        BadAsset{"PathNotText", withBinding(R"({"path": 3, "action": "Go"})"), "\"path\""},
        BadAsset{"BindingToMissingAction",
                 withBinding(R"({"path": "<Gamepad>/buttonWest", "action": "Run"})"), "\"Run\""},
        BadAsset{"Composite",
                 withBinding(R"({"path": "<Gamepad>/buttonWest", "action": "Go", "isComposite": true})"),
                 "composite"},
        BadAsset{"Interactions",
                 withBinding(R"({"path": "<Gamepad>/buttonWest", "action": "Go", "interactions": "Hold"})"),
                 "interactions"},
        BadAsset{"ValueAction",
                 R"({"maps": [{"name": "M", "actions": [{"name": "Go", "type": "Value"}], "bindings": []}]})",
                 "\"Value\""},
        BadAsset{"DuplicateAction",
                 R"({"maps": [{"name": "M", "actions": [{"name": "Go", "type": "Button"},
                    {"name": "Go", "type": "Button"}], "bindings": []}]})",
                 "second action"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
