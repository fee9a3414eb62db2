// The controller's side of the play field's questions.
#include "game/field/play_field.h"

#include "game/audio/music_player_script.h"
#include "game/audio/sound_player_script.h"
#include "game/flow/main_game_script.h"

namespace rr {

// The cast is unchecked: c must already be known to be a MainGameScript, which is() below can
// establish.
MainGameScript* ComponentCast<MainGameScript>::down(Component* c) {
  return static_cast<MainGameScript*>(c);
}
const Component* ComponentCast<MainGameScript>::up(const MainGameScript* t) { return t; }
// Also true for a class derived from MainGameScript, and false for a null pointer.
bool ComponentCast<MainGameScript>::is(const Component* c) {
  return dynamic_cast<const MainGameScript*>(c) != nullptr;
}

namespace field {

// No controller counts as frozen, and the null test comes first because STOP and PAUSE are read
// through the pointer.
bool frozen(const MainGameScript* game) { return !game || game->STOP || game->PAUSE; }
bool stopped(const MainGameScript& game) { return game.STOP; }
bool paused(const MainGameScript& game) { return game.PAUSE; }

Vec2 playerPosition(const MainGameScript& game) { return {game.PLAYER_X, game.PLAYER_Y}; }
void setPlayerPosition(MainGameScript& game, Vec2 position) {
  game.PLAYER_X = position.x;
  game.PLAYER_Y = position.y;
}

ScreenSize screenSize(const MainGameScript& game) { return {game.SCREEN_W, game.SCREEN_H}; }

void addScore(MainGameScript& game, int32_t points) { game.addScore(points); }
int32_t score(const MainGameScript& game) { return game.getScore(); }
int32_t hiScore(const MainGameScript& game) { return game.getHiScore(); }

void pointMask(MainGameScript& game, float x, float y) { game.PointMask(x, y); }
// The amount uncovered goes in as intTarget and the goal as intMaxTarget; both are int32_t, so
// swapped arguments would still compile.
void updateStageProgress(MainGameScript& game, int32_t uncovered, int32_t goal) {
  game.updateStageProgress(uncovered, goal);
}

void gameOver(MainGameScript& game) { game.GameOver(); }

// Only stages 1 to 6 have a handler: 6 calls Stage6(), while 0 or 7 falls to the default and
// changes nothing.
void clearStage(MainGameScript& game, int32_t stage) {
  switch (stage) {
    case 1: game.Stage1(); break;
    case 2: game.Stage2(); break;
    case 3: game.Stage3(); break;
    case 4: game.Stage4(); break;
    case 5: game.Stage5(); break;
    case 6: game.Stage6(); break;
    default: break;
  }
}

bool stageClearPending(const MainGameScript& game) { return game.stageClearPending(); }
float ticksBeforeSwitch(const MainGameScript& game) { return game.timeDelay(); }

// Null when the reference is empty, so test the result before use.
MusicPlayerScript* musicPlayer(const MainGameScript& game) { return game.MUSIC_PLAYER.get(); }
SoundPlayerScript* soundPlayer(const MainGameScript& game) { return game.SOUND_PLAYER.get(); }

}  // namespace field
}  // namespace rr
