/*
 * Drives a walk with boolIsInitail as its state: true while walking, false after arrival. restart
 * sets it and returns the position and sprite cycle to their beginnings; onTick steps, clears it
 * at the target and, with LOOP, restarts one tick later. Position and animation are refreshed in
 * either state.
 */
#include "game/entities/character_script.h"

#include "game/audio/music_player_script.h"
#include "game/entities/field_motion.h"
#include "platform/draw/displays.h"
#include "platform/scene/registry.h"

namespace rr {

void CharacterScript::describe(ComponentInfo& info) {
  info.field("SPEED_X", &CharacterScript::SPEED_X)
      .field("SPEED_Y", &CharacterScript::SPEED_Y)
      .field("START_X", &CharacterScript::START_X)
      .field("START_Y", &CharacterScript::START_Y)
      .field("TARGET_X", &CharacterScript::TARGET_X)
      .field("TARGET_Y", &CharacterScript::TARGET_Y)
      .field("ANIMATIONS", &CharacterScript::ANIMATIONS)
      .field("LOOP", &CharacterScript::LOOP)
      .field("FRAME_DELAY", &CharacterScript::FRAME_DELAY)
      .field("MUSIC_PLAYER", &CharacterScript::MUSIC_PLAYER)
      .field("MUSIC_TRACK", &CharacterScript::MUSIC_TRACK);
}

// After arrival without LOOP, new points move nothing until restart runs again, because onTick no
// longer steps.
void CharacterScript::spawnCharacter(float floatX1, float floatX2, float floatY1, float floatY2) {
  START_X = floatX1;
  START_Y = floatY1;
  TARGET_X = floatX2;
  TARGET_Y = floatY2;
}

void CharacterScript::onStart() { restart(); }

void CharacterScript::restart() {
  boolIsInitail = true;
  floatX = START_X;
  floatY = START_Y;
  intFrame = 0;
  intFrameDelay = 0;
  renderAnimation = object().getComponent<SpriteRenderer>();
  show();
}

void CharacterScript::onTick() {
  if (boolIsInitail) {
    stepToward(floatX, TARGET_X, SPEED_X);
    stepToward(floatY, TARGET_Y, SPEED_Y);
    // The exact comparison needs stepToward to land on the target itself; a value merely close to
    // it would keep the walk going.
    if (floatX == TARGET_X && floatY == TARGET_Y) boolIsInitail = false;
    // Also in the frame of arrival; after it the music is left alone.
    keepMusicGoing();
  } else if (LOOP) {
    restart();  // no step in the restart frame
  }
  show();
  advanceSpriteCycle(intFrame, intFrameDelay, FRAME_DELAY, ANIMATIONS, renderAnimation.get());
}

// Runs on each walking tick, so it starts a track only when that track is not already playing;
// otherwise the music would begin again every frame.
void CharacterScript::keepMusicGoing() {
  MusicPlayerScript* music = MUSIC_PLAYER.get();
  if (!music) return;
  if (MUSIC_TRACK == kTrackOver) {
    if (!music->isPlayMusicOver()) music->PlayMusicOver();
  } else if (!music->isPlayMusicTitle()) {
    music->PlayMusicTitle();
  }
}

// Depth 0, in front of the screen's backdrop.
void CharacterScript::show() { object().setLocalPosition({floatX, floatY, 0.0f}); }

}  // namespace rr
