// What the objects of the play field may ask of the play scene: the controller (MainGameScript),
// the level generator (ObstacleLoopScript) and the player (CockroachScript). The three live in
// folders above the ones that ask, so the askers see them only through this header: the classes
// are declared, not defined, and the questions are free functions that flow/, generator/ and
// player/ define beside the classes. A null controller, generator or player is allowed wherever a
// pointer is taken, and then the question has its idle answer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace rr {

class Component;
class MainGameScript;
class ObstacleLoopScript;
class CockroachScript;
class MusicPlayerScript;
class SoundPlayerScript;

template <class T>
struct ComponentCast;

// So that a Ref to one of the three can be kept, read from a scene file and resolved by a file
// that sees only this header.
template <>
struct ComponentCast<MainGameScript> {
  static MainGameScript* down(Component* c);
  static const Component* up(const MainGameScript* t);
  static bool is(const Component* c);
};
template <>
struct ComponentCast<ObstacleLoopScript> {
  static ObstacleLoopScript* down(Component* c);
  static const Component* up(const ObstacleLoopScript* t);
  static bool is(const Component* c);
};
template <>
struct ComponentCast<CockroachScript> {
  static CockroachScript* down(Component* c);
  static const Component* up(const CockroachScript* t);
  static bool is(const Component* c);
};

namespace field {

// ---- the controller (defined in flow/) ----

// True while the field stands still: no controller, or its STOP or PAUSE set.
bool frozen(const MainGameScript* game);
// The run has ended (STOP); it lasts until the scene is left.
bool stopped(const MainGameScript& game);
// The pause button holds the field (PAUSE).
bool paused(const MainGameScript& game);

// Where the player was shown last (PLAYER_X, PLAYER_Y); the player writes it every tick.
Vec2 playerPosition(const MainGameScript& game);
void setPlayerPosition(MainGameScript& game, Vec2 position);

// The screen area in field units (SCREEN_W x SCREEN_H).
struct ScreenSize {
  int32_t w = 0;
  int32_t h = 0;
};
ScreenSize screenSize(const MainGameScript& game);

void addScore(MainGameScript& game, int32_t points);
int32_t score(const MainGameScript& game);
int32_t hiScore(const MainGameScript& game);

// Uncovers the picture at a field position (a dying enemy's).
void pointMask(MainGameScript& game, float x, float y);
// Moves the stage progress bar to `uncovered` of `goal`.
void updateStageProgress(MainGameScript& game, int32_t uncovered, int32_t goal);

void gameOver(MainGameScript& game);
// Stage `stage` (1 to 6) cleared: the controller's Stage1 ... Stage6. Any other number does nothing.
void clearStage(MainGameScript& game, int32_t stage);
// A cleared stage waits for its switch to the next one (a game over does not count), and the
// frame ticks left before that switch.
bool stageClearPending(const MainGameScript& game);
float ticksBeforeSwitch(const MainGameScript& game);

// The scene's players of music and sound effects; null when the scene has none.
MusicPlayerScript* musicPlayer(const MainGameScript& game);
SoundPlayerScript* soundPlayer(const MainGameScript& game);

// ---- the level generator (defined in generator/) ----

// Obstacles and points stand still while this holds: no generator, or the field is frozen.
bool obstaclesPaused(ObstacleLoopScript* loop);
// The spawning switch: the player turns the generator off for its entry walk, on after it.
void setSpawning(ObstacleLoopScript& loop, bool on);
// The base obstacle's notice that the next obstacle slot is due.
void requestNextObstacle(ObstacleLoopScript& loop);

// ---- the player (defined in player/) ----

Vec2 position(const CockroachScript& player);
struct HitPoints {
  float now = 0;
  float max = 0;
};
HitPoints hitPoints(const CockroachScript& player);
bool hasFullHP(const CockroachScript& player);
// The ticks left of the grace after a hit (above zero while it lasts): a hit starts it, or takes
// the last point.
int32_t graceTicks(const CockroachScript& player);
// The entry walk is over and the cockroach follows the player's drags.
bool inControl(const CockroachScript& player);

// How far the picture is uncovered, and the mask itself: `pixels` has pixelsW x pixelsH colours,
// rows from the bottom, covered where alpha is below one half; it is empty before the mask is
// built. The mask is shown spriteW x spriteH field units large.
struct RevealProgress {
  int32_t uncovered = 0;
  int32_t goal = 0;
  const std::vector<Color>* pixels = nullptr;
  int32_t pixelsW = 0;
  int32_t pixelsH = 0;
  int32_t spriteW = 0;
  int32_t spriteH = 0;
};
RevealProgress revealProgress(const CockroachScript& player);

}  // namespace field
}  // namespace rr
