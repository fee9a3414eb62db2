/*
 * Builds a play field in code instead of loading a scene file. The constructor makes the objects
 * in the engine's world, keeps raw pointers to their components and hands these to the cockroach
 * script, so they are good only while `game` lives. Tests then step past the entry phase, place
 * colliding objects, and read back clip counts and mask pixels.
 */
#include "tests/support/player_rig.h"

namespace rr::test {

namespace {

// Returns the T so that the caller can set or keep it. A caller that also needs the object, to
// reach its RectTransform or add components, passes `made`.
template <class T>
T& uiChild(World& world, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 size,
           SceneObject** made = nullptr) {
  SceneObject& o = world.createObject(name);
  o.setParent(&parent);
  auto& rt = o.addComponent<RectTransform>();
  rt.anchor = anchor;
  rt.size = size;
  if (made) *made = &o;
  return o.addComponent<T>();
}

}  // namespace

PlayerRig::PlayerRig(TestGameOptions options) : game(std::move(options)) {
  Engine& engine = game.engine();
  World& world = engine.world();
  Audio& audio = engine.audio();

  SceneObject& mainObject = world.createObject("MAIN_GAME");
  main = &mainObject.addComponent<MainGameScript>();
  music = &world.createObject("MUSIC_PLAYER").addComponent<MusicPlayerScript>();
  music->audioMUSIC_PLAY = audio.clip("music_play");
  sound = &world.createObject("SOUND_PLAYER").addComponent<SoundPlayerScript>();
  sound->audioSOUND_ATTACK = audio.clip("sound_attack");
  sound->audioSOUND_DEAD = audio.clip("sound_dead");
  sound->audioSOUND_HIT = audio.clip("sound_hit");
  sound->audioSOUND_ORB = audio.clip("sound_orb");
  main->MUSIC_PLAYER = music;
  main->SOUND_PLAYER = sound;
  // The sizes here, on the canvas and on the cockroach are fixed: other screen sizes in the
  // options do not change them.
  main->SCREEN_W = 720;
  main->SCREEN_H = 1280;

  SceneObject& canvasObject = world.createObject("CANVAS");
  canvasObject.addComponent<Canvas>(Vec2{720, 1280});
  canvas = &canvasObject.addComponent<RectTransform>();
  canvas->size = {720, 1280};
  canvasObject.addComponent<GraphicRaycaster>();
  canvasObject.addComponent<EventSystem>();
  touch = &canvasObject.addComponent<TouchCanvasScript>();

  SceneObject* touchObject = nullptr;
  // Alpha 0 makes the area invisible. Its half side, 640 / 2 = 320, is 20 more than the
  // cockroach's limits of 300.
  uiChild<Image>(world, canvasObject, "TOUCH_AREA", {0.5f, 0.5f}, {640, 640}, &touchObject)
      .color = {1, 1, 1, 0};
  touchArea = touchObject->getComponent<RectTransform>();
  progress = &uiChild<Slider>(world, canvasObject, "STAGE_PROGRESS", {0.5f, 1}, {600, 28});
  status = &uiChild<Text>(world, canvasObject, "UI_STATUS", {0, 1}, {260, 90});
  score = &uiChild<Text>(world, canvasObject, "UI_SCORE", {0.5f, 1}, {700, 90});
  coins = &uiChild<Text>(world, canvasObject, "TEXT_COIN1UP", {1, 0}, {90, 50});
  SceneObject* joystickObject = nullptr;
  joystickFace = &uiChild<Image>(world, canvasObject, "BUTTON_JOYSTICK", {0, 0}, {96, 96},
                                 &joystickObject);
  joystickObject->getComponent<RectTransform>()->anchoredPosition = {90, 90};
  // Its handler is set further down, once the cockroach script it is bound to exists.
  auto& button = joystickObject->addComponent<Button>();

  SceneObject& contentObject = world.createObject("BG_CONTENT");
  contentObject.setLocalPosition({0, 0, 1});
  content = &contentObject.addComponent<SpriteRenderer>();
  content->setSprite(engine.pictures().get("hidden_stage_1"));
  content->setMaskInteraction(MaskInteraction::VisibleInsideMask);
  SceneObject& maskObject = world.createObject("BG_MASK");
  maskObject.setLocalPosition({0, 0, 1});
  mask = &maskObject.addComponent<SpriteMask>();

  field = &world.createObject("FIELD");
  roachObject = &world.createObject("COCKROACH");
  roachObject->setParent(field);
  roachObject->addComponent<SpriteRenderer>();
  roachObject->addComponent<BoxCollider>().setSize({36, 48});
  roach = &roachObject->addComponent<CockroachScript>();
  button.onClick = {HandlerBinding::to(*roach, &CockroachScript::OnButtonJoystickPressed)};

  SceneObject& damageObject = world.createObject("RENDERER_UI_DAMGE");
  damageOverlay = &damageObject.addComponent<SpriteRenderer>();
  damageOverlay->setSprite(engine.pictures().get("overlay_damage"));
  damageOverlay->setEnabled(false);
  SceneObject& coinObject = world.createObject("RENDERER_UI_COIN1UP");
  coinOverlay = &coinObject.addComponent<SpriteRenderer>();
  coinOverlay->setSprite(engine.pictures().get("overlay_coin1up"));
  coinOverlay->setEnabled(false);

  // Wired last, because many of these fields point to components made above.
  CockroachScript& r = *roach;
  r.SCREEN_W = 720;
  r.SCREEN_H = 1280;
  r.MIN_X = -300;
  r.MIN_Y = -300;
  r.MAX_X = 300;
  r.MAX_Y = 300;
  r.UI_SCORE = score;
  r.UI_STATUS = status;
  r.SCRIPT_MAIN_GAME = main;
  r.TRANSFROM_CANVAS = canvas;
  r.TRANSFROM_TOUCH_AREA = touchArea;
  r.ANIMATIONS_COCKROACH = {engine.pictures().get("cockroach_1"),
                            engine.pictures().get("cockroach_2")};
  r.RENDERER_UI_DAMGE = damageOverlay;
  r.RENDERER_UI_COIN1UP = coinOverlay;
  r.PREFAB_BULLET_PLAYER = &engine.scenes().templ("bullet_player");
  r.BULLET_TIME = 1;
  r.NEXT_SCENE = "STAGE2";
  r.TEXT_COIN1UP = coins;
  r.SPRITE_BUTTON_JOYSTICK_ON = engine.pictures().get("button_joystick_on");
  r.SPRITE_BUTTON_JOYSTICK_OFF = engine.pictures().get("button_joystick_off");
  r.BG_MASK = mask;
  r.BG_CONTENT = &contentObject;
  r.TEXTURE_BG_POINT = engine.pictures().get("reveal_brush")->texture;
}

// The started() check makes a fresh rig run at least one frame, whatever boolIsInitail holds by
// then. The cap of 1000 frames, 25 seconds of game time at the default 1/40, ends the loop if the
// phase never does; the method then returns as usual.
void PlayerRig::startPlay() {
  for (int i = 0; i < 1000 && (!roach->started() || roach->boolIsInitail); ++i) game.frame();
}

// The cast is needed because TestGame::engine() is not const. Looking up with find gives 0 for a
// clip with no entry and adds none to the map.
int PlayerRig::plays(const std::string& clip) const {
  auto& p = const_cast<TestGame&>(game).engine().audio().plays();
  auto it = p.find(clip);
  return it == p.end() ? 0 : it->second;
}

SceneObject& PlayerRig::touching(const std::string& name, const std::string& tag) {
  SceneObject& o = game.world().createObject(name);
  o.setTag(tag);
  o.setParent(field);
  // Both objects are children of `field`, so equal local positions put them at the same place.
  // Later moves of the cockroach are not followed.
  o.setLocalPosition(roachObject->localPosition());
  o.addComponent<BoxCollider>().setSize({20, 20});
  return o;
}

int PlayerRig::uncoveredPixels() const {
  int n = 0;
  // A pixel equal to a default Color counts as covered. An empty array gives 0.
  for (const Color& c : roach->COLOR_BG_PIXELs)
    if (!sameColor(c, Color{})) ++n;
  return n;
}

}  // namespace rr::test
