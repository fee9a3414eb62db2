// The decorative character of the screens outside play: walks in a straight line from its start to
// its target while cycling its sprites, then stays there still animating, or walks again from the
// start when LOOP is set. While it walks it keeps the screen's music going.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/sprite.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class MusicPlayerScript;
class SpriteRenderer;

class CharacterScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // MUSIC_TRACK that keeps the game-over music going; any other value keeps the title music.
  static constexpr int32_t kTrackOver = 2;

  // ---- fields, in declared order ----
  float SPEED_X = 2.5f;
  float SPEED_Y = 2.5f;
  float START_X = 0.0f;
  float START_Y = 0.0f;
  float TARGET_X = 0.0f;
  float TARGET_Y = 0.0f;
  std::vector<SpriteRef> ANIMATIONS;
  bool LOOP = false;
  int32_t FRAME_DELAY = 10;
  Ref<MusicPlayerScript> MUSIC_PLAYER;
  int32_t MUSIC_TRACK = 0;
  float floatX = 0.0f;
  float floatY = 0.0f;
  bool boolIsInitail = false;
  int32_t intFrame = 0;
  int32_t intFrameDelay = 0;
  Ref<SpriteRenderer> renderAnimation;

  // New start and target; the start takes effect at the next restart, the target at once.
  void spawnCharacter(float floatX1, float floatX2, float floatY1, float floatY2);

  void onStart() override;
  void onTick() override;

 private:
  // Back to the start point with the sprite cycle from its beginning.
  void restart();
  void keepMusicGoing();
  void show();
};

}  // namespace rr
