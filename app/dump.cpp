/*
 * Gathers the engine's state at the moment of the call into one JSON object: frame and scenes,
 * stored settings, what a single walk over the world's objects finds, then sounds, log and ads.
 * Objects are keyed by name, so when two share one, the later in the walk replaces the earlier.
 */
#include "app/dump.h"

#include <nlohmann/json.hpp>

#include "platform/ads/simulated_ad_network.h"
#include "platform/platform.h"

namespace rr {

nlohmann::json dumpState(Engine& engine) {
  using nlohmann::json;
  World& world = engine.world();
  json d;
  d["frame"] = engine.frameIndex();
  Scene* active = world.activeScene();
  d["active_scene"] = active ? active->name() : "";
  d["loaded_scenes"] = json::array();
  for (Scene* s : world.loadedScenes()) d["loaded_scenes"].push_back(s->name());
  d["quit"] = engine.quitRequested();

  json settings = json::object();
  // An entry that is not an int32_t is taken as a string; std::get would throw on any other type.
  for (auto& [key, value] : engine.store().entries()) {
    if (auto* i = std::get_if<int32_t>(&value))
      settings[key] = *i;
    else
      settings[key] = std::get<std::string>(value);
  }
  d["settings"] = settings;

  json labels = json::object(), buttons = json::object(), sliders = json::object();
  json tags = json::object(), objects = json::object();
  for (auto& o : world.objects()) {
    // An object waiting to be destroyed counts as inactive. Labels and tags leave inactive objects
    // out, while buttons and sliders are listed either way.
    bool active = o->activeInHierarchy() && !o->destroyPending();
    if (auto* t = o->getComponent<Text>(); t && active) labels[o->name()] = t->text();
    if (auto* b = o->getComponent<Button>()) {
      auto* img = o->getComponent<Image>();
      buttons[o->name()] = {{"active", active},
                            {"clickable", b->interactable},
                            {"sprite", img && img->sprite() ? img->sprite()->name : ""}};
    }
    if (auto* s = o->getComponent<Slider>()) sliders[o->name()] = s->value();
    // A tag not met yet starts from 0, so three active objects sharing a tag take its count
    // through 1 and 2 to 3.
    if (active && !o->tag().empty()) tags[o->tag()] = tags.value(o->tag(), 0) + 1;
    if (o->fromSceneFile()) {
      // UI objects are placed by their rectangle; field objects by their local position.
      Vec3 p = o->localPosition();
      if (auto* rt = o->getComponent<RectTransform>()) p = {rt->anchoredPosition.x, rt->anchoredPosition.y, p.z};
      objects[o->name()] = {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"active", active}};
    }
  }
  d["labels"] = labels;
  d["buttons"] = buttons;
  d["sliders"] = sliders;
  d["tags"] = tags;
  d["objects"] = objects;
  json sounds = json::object();
  for (auto& [clip, n] : engine.audio().plays()) sounds[clip] = n;
  d["sounds"] = sounds;
  d["playing"] = engine.audio().playing();
  d["log"] = engine.log().lines();
  d["log_dropped"] = engine.log().dropped();  // older lines than the log keeps
  // The cast gives null when there is no network or it is of another type, and the dump then has
  // no "ads" entry.
  if (auto* ads = dynamic_cast<const SimulatedAdNetwork*>(engine.ads())) {
    json a = json::object();
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded})
      a[adKindName(kind)] = {{"loaded", ads->counts(kind).loaded}, {"shown", ads->counts(kind).shown}};
    a["log"] = ads->notifications();
    d["ads"] = a;
  }
  return d;
}

}  // namespace rr
