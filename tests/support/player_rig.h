// A play field built in code around one cockroach, for the player's tests and benchmarks: the
// controller with its music and sound players, the canvas with the touch area, the labels, the
// progress bar and the gamepad toggle button, the mask, the hidden picture and the overlays. The
// objects are named as in the play scenes. Nothing has started yet: a test sets the fields it
// needs, then runs frames.
#pragma once

#include <string>

#include "game/audio/music_player_script.h"
#include "game/audio/sound_player_script.h"
#include "game/flow/main_game_script.h"
#include "game/player/cockroach_script.h"
#include "game/player/touch_canvas_script.h"
#include "platform/draw/displays.h"
#include "tests/support/test_game.h"

namespace rr::test {

class PlayerRig {
 public:
  explicit PlayerRig(TestGameOptions options = {});

  TestGame game;
  MainGameScript* main = nullptr;
  MusicPlayerScript* music = nullptr;
  SoundPlayerScript* sound = nullptr;
  RectTransform* canvas = nullptr;
  RectTransform* touchArea = nullptr;
  TouchCanvasScript* touch = nullptr;
  Slider* progress = nullptr;
  Text* status = nullptr;
  Text* score = nullptr;
  Text* coins = nullptr;
  Image* joystickFace = nullptr;
  SpriteMask* mask = nullptr;
  SpriteRenderer* content = nullptr;
  SpriteRenderer* damageOverlay = nullptr;
  SpriteRenderer* coinOverlay = nullptr;
  SceneObject* field = nullptr;  // the cockroach's parent, where its bullets go
  SceneObject* roachObject = nullptr;
  CockroachScript* roach = nullptr;

  // Runs frames until the entry phase is over (the cockroach starts on its target by default,
  // so one frame).
  void startPlay();
  // How often a clip has been played so far.
  int plays(const std::string& clip) const;
  // A new object on the field with a box collider at the cockroach's position, tagged `tag`.
  SceneObject& touching(const std::string& name, const std::string& tag);
  // Uncovered mask pixels, counted from the mask itself.
  int uncoveredPixels() const;
};

}  // namespace rr::test
