// The engine's own component classes as scene files name them, with their settings.
#include "platform/audio/audio.h"
#include "platform/draw/displays.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {

// Two kinds of entry are used here and below: setting names a function that hands the value to the
// component's setter, so the setter's own code runs, while field gives a pointer to the member
// itself. The plus turns each captureless lambda into a plain function pointer.
void describeSpriteRenderer(ComponentInfo& info) {
  info.setting<SpriteRenderer, SpriteRef>("sprite", +[](SpriteRenderer& r, SpriteRef s) { r.setSprite(s); })
      .setting<SpriteRenderer, bool>("enabled", +[](SpriteRenderer& r, bool on) { r.setEnabled(on); })
      .setting<SpriteRenderer, Color>("color", +[](SpriteRenderer& r, Color c) { r.setColor(c); })
      .setting<SpriteRenderer, bool>("maskedInside", +[](SpriteRenderer& r, bool inside) {
        // The scene gives a bool: true becomes VisibleInsideMask and false None, so no other mode
        // can be reached through this setting.
        r.setMaskInteraction(inside ? MaskInteraction::VisibleInsideMask : MaskInteraction::None);
      });
}

void describeSpriteMask(ComponentInfo& info) {
  info.setting<SpriteMask, SpriteRef>("sprite", +[](SpriteMask& m, SpriteRef s) { m.setSprite(s); })
      .setting<SpriteMask, bool>("enabled", +[](SpriteMask& m, bool on) { m.setEnabled(on); })
      .setting<SpriteMask, float>("alphaCutoff", +[](SpriteMask& m, float c) { m.setAlphaCutoff(c); });
}

void describeBoxCollider(ComponentInfo& info) {
  info.setting<BoxCollider, Vec2>("size", +[](BoxCollider& b, Vec2 s) { b.setSize(s); })
      .setting<BoxCollider, Vec2>("offset", +[](BoxCollider& b, Vec2 o) { b.setOffset(o); })
      .setting<BoxCollider, bool>("enabled", +[](BoxCollider& b, bool on) { b.setEnabled(on); });
}

void describeRectTransform(ComponentInfo& info) {
  info.field("anchor", &RectTransform::anchor)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("size", &RectTransform::size)
      .field("pivot", &RectTransform::pivot);
}

void describeCanvas(ComponentInfo& info) { info.field("referenceSize", &Canvas::referenceSize); }

// Only the string goes through a setter; a member whose change needs more work in the component
// belongs with it, not among the fields.
void describeText(ComponentInfo& info) {
  info.setting<Text, std::string>("text", +[](Text& t, std::string s) { t.setText(std::move(s)); })
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("align", &Text::align)
      .field("raycastTarget", &Text::raycastTarget);
}

void describeImage(ComponentInfo& info) {
  info.setting<Image, SpriteRef>("sprite", +[](Image& i, SpriteRef s) { i.setSprite(s); })
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget);
}

void describeButton(ComponentInfo& info) {
  info.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

// The value goes through setValue, but the limits are given as plain members, so writing a limit
// does not call setValue.
void describeSlider(ComponentInfo& info) {
  info.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .setting<Slider, float>("value", +[](Slider& s, float v) { s.setValue(v); })
      .field("background", &Slider::background)
      .field("fill", &Slider::fill);
}

// For classes that a scene may name but not configure; used for EventSystem and GraphicRaycaster.
void describeNothing(ComponentInfo&) {}

void describeAudioChannel(ComponentInfo& info) {
  info.setting<AudioChannel, AudioClipRef>("clip", +[](AudioChannel& a, AudioClipRef c) { a.setClip(c); })
      .field("loop", &AudioChannel::loop)
      .field("volume", &AudioChannel::volume);
}

}  // namespace

// The strings are the class names that scene files use, so renaming one breaks the scenes naming
// it. A new component needs a line here besides its describe function.
void registerEngineComponents(Registry& r, Vec2 referenceSize) {
  r.add<SpriteRenderer>("SpriteRenderer", describeSpriteRenderer);
  r.add<SpriteMask>("SpriteMask", describeSpriteMask);
  r.add<BoxCollider>("BoxCollider", describeBoxCollider);
  r.add<RectTransform>("RectTransform", describeRectTransform);
  // Canvas alone gets its own factory here, to pass the reference size to its constructor. The
  // lambda copies the size because the parameter is gone once this function returns.
  r.add<Canvas>("Canvas", describeCanvas,
                [referenceSize] { return std::make_unique<Canvas>(referenceSize); });
  r.add<Text>("Text", describeText);
  r.add<Image>("Image", describeImage);
  r.add<Button>("Button", describeButton);
  r.add<Slider>("Slider", describeSlider);
  r.add<EventSystem>("EventSystem", describeNothing);
  r.add<GraphicRaycaster>("GraphicRaycaster", describeNothing);
  r.add<AudioChannel>("AudioChannel", describeAudioChannel);
}

}  // namespace rr
