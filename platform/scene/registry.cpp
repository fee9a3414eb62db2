/*
 * Turns the JSON value of a scene setting into a getter, in two stages. Compiling checks the value
 * and captures what is needed from it; the getter runs later, against the objects of one built
 * instance. A failed check leaves through CompileContext::fail, which throws, so the lines after
 * it can rely on what was checked. Object names are looked up in cc.objects while compiling and in
 * ic.byName when a getter runs, so each map must hold the file's objects by then. Picture and
 * template names met on the way are gathered in cc for the caller.
 */
#include "platform/scene/registry.h"

#include <nlohmann/json.hpp>

namespace rr {

using nlohmann::json;
using detail::typeOf;

// For file a.json, object Door and field SPEED the message starts: a.json: object "Door", field
// "SPEED". An empty part is left out, so the caller must keep object and field current as it walks
// the file.
void CompileContext::fail(const std::string& what) const {
  std::string msg = file;
  if (!object.empty()) msg += ": object \"" + object + "\"";
  if (!field.empty()) msg += ", field \"" + field + "\"";
  throw SceneError(msg + ": " + what);
}

// Null when no field has that name. The pointer leads into the vector, so declaring more fields
// afterwards may invalidate it.
const ComponentInfo::Field* ComponentInfo::findField(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const ComponentInfo::Handler* ComponentInfo::findHandler(const std::string& n) const {
  for (auto& h : handlers)
    if (h.name == n) return &h;
  return nullptr;
}

// Each info sits behind its own unique_ptr, so the pointer returned stays good while more classes
// are registered.
const ComponentInfo* Registry::find(const std::string& typeName) const {
  auto it = infos_.find(typeName);
  return it == infos_.end() ? nullptr : it->second.get();
}

void Registry::insert(std::unique_ptr<ComponentInfo> info) {
  std::string name = info->name;
  // A logic_error is not a SceneError, so code that catches faults in scene files lets this one
  // through. The map is still untouched here and keeps the first registration.
  if (infos_.count(name)) throw std::logic_error("component class registered twice: " + name);
  infos_[name] = std::move(info);
}

// A key whose value is null still counts as present.
bool SettingsView::has(const std::string& name) const { return settings_.contains(name); }
bool SettingsView::boolOr(const std::string& name, bool fallback) const {
  return settings_.value(name, fallback);
}
// The conversion checks no range itself; it relies on the setting having compiled first, where
// int32Of refuses larger numbers.
int32_t SettingsView::intOr(const std::string& name, int32_t fallback) const {
  return settings_.value(name, fallback);
}
float SettingsView::floatOr(const std::string& name, float fallback) const {
  return settings_.value(name, fallback);
}

namespace {

// An integer of the JSON (signed or unsigned) that fits in 32 bits.
bool int32Of(const json& j, int32_t& out) {
  // Unsigned values go first because is_number_integer is true for them too: 18446744073709551615
  // read as int64_t would become -1 and pass the range test below.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT32_MAX)) return false;
    out = static_cast<int32_t>(u);
    return true;
  }
  if (!j.is_number_integer()) return false;
  int64_t v = j.get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// A resource name, or empty for null.
std::string resourceName(const json& j, CompileContext& cc, const char* what) {
  if (j.is_null()) return {};
  if (!j.is_string()) cc.fail(std::string("expected a ") + what + " name, got " + typeOf(j));
  return j.get<std::string>();
}

void checkPicture(const std::string& name, CompileContext& cc) {
  if (!cc.resources->hasPicture(name)) cc.fail("no picture named \"" + name + "\"");
}

template <class T>
Getter<T> constant(T v) {
  // The value is captured by copy, so the getter does not need the JSON any more. For a
  // shared_ptr, each instance gets the same object.
  return [v](InstanceContext&) { return v; };
}

}  // namespace

namespace detail {

std::string typeOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: return "a number";
    default: return "an integer";
  }
}

std::optional<std::string> referenceName(const json& j, CompileContext& cc,
                                         const std::function<bool(const Component*)>& accepts,
                                         const char* what) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_string()) cc.fail("expected an object name, got " + typeOf(j));
  std::string objectName = j.get<std::string>();
  auto it = cc.objects.find(objectName);
  if (it == cc.objects.end()) cc.fail("no object named \"" + objectName + "\" in this file");
  for (const ComponentInfo* info : it->second)
    if (accepts(info->prototype.get())) return objectName;
  // Reached when no component was accepted, or there are none. A plain object reference accepts
  // null and so passes; a typed one fails, as a dynamic_cast of null gives null.
  if (accepts(nullptr)) return objectName;
  cc.fail("object \"" + objectName + "\" has no " + what);
}

// The pointers lead into j, so they are good only while j lives unchanged.
std::vector<const json*> listItems(const json& j, CompileContext& cc, size_t size) {
  if (!j.is_array() || (size && j.size() != size))
    cc.fail(size ? "expected a list of " + std::to_string(size) + ", got " + typeOf(j)
                 : "expected a list, got " + typeOf(j));
  std::vector<const json*> out;
  for (const json& e : j) out.push_back(&e);
  return out;
}

}  // namespace detail

Getter<bool> SettingReader<bool>::compile(const json& j, CompileContext& cc) {
  if (!j.is_boolean()) cc.fail("expected true or false, got " + typeOf(j));
  return constant(j.get<bool>());
}

Getter<int32_t> SettingReader<int32_t>::compile(const json& j, CompileContext& cc) {
  // A number written as 3.0 is refused here, since the JSON holds it as a float.
  if (!j.is_number_integer()) cc.fail("expected an integer, got " + typeOf(j));
  int32_t v = 0;
  if (!int32Of(j, v)) cc.fail("integer out of 32-bit range");
  return constant(v);
}

Getter<float> SettingReader<float>::compile(const json& j, CompileContext& cc) {
  // Integers are accepted too: 3 is read as 3.0f.
  if (!j.is_number()) cc.fail("expected a number, got " + typeOf(j));
  return constant(j.get<float>());
}

Getter<std::string> SettingReader<std::string>::compile(const json& j, CompileContext& cc) {
  if (!j.is_string()) cc.fail("expected a string, got " + typeOf(j));
  return constant(j.get<std::string>());
}

Getter<Vec2> SettingReader<Vec2>::compile(const json& j, CompileContext& cc) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    cc.fail("expected [x, y], got " + typeOf(j));
  return constant(Vec2{j[0].get<float>(), j[1].get<float>()});
}

Getter<Color> SettingReader<Color>::compile(const json& j, CompileContext& cc) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) cc.fail("expected [r, g, b(, a)]");
  for (auto& e : j)
    if (!e.is_number()) cc.fail("colour channels must be numbers");
  // Three channels mean opaque: [1, 0.5, 0] gives an alpha of 1.
  return constant(Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                        j.size() == 4 ? j[3].get<float>() : 1.0f});
}

Getter<std::shared_ptr<Sprite>> SettingReader<std::shared_ptr<Sprite>>::compile(
    const json& j, CompileContext& cc) {
  std::string name = resourceName(j, cc, "picture");
  if (name.empty()) return constant(std::shared_ptr<Sprite>{});
  checkPicture(name, cc);
  if (!cc.resources->pictureReadable(name)) cc.fail("picture \"" + name + "\" cannot be read");
  cc.pictures.insert(name);
  // Only the name is kept, and the picture is fetched at each instantiation. The resources are
  // held by plain pointer, so they must outlive the getter.
  return [resources = cc.resources, name](InstanceContext&) { return resources->picture(name); };
}

Getter<std::shared_ptr<Texture>> SettingReader<std::shared_ptr<Texture>>::compile(
    const json& j, CompileContext& cc) {
  std::string name = resourceName(j, cc, "picture");
  if (name.empty()) return constant(std::shared_ptr<Texture>{});
  checkPicture(name, cc);
  if (!cc.resources->pictureReadable(name)) cc.fail("picture \"" + name + "\" cannot be read");
  cc.pictures.insert(name);
  return [resources = cc.resources, name](InstanceContext&) {
    return resources->pictureTexture(name);
  };
}

Getter<std::shared_ptr<const AudioClip>> SettingReader<std::shared_ptr<const AudioClip>>::compile(
    const json& j, CompileContext& cc) {
  std::string name = resourceName(j, cc, "sound");
  if (name.empty()) return constant(std::shared_ptr<const AudioClip>{});
  auto c = cc.resources->sound(name);
  if (!c) cc.fail("no sound named \"" + name + "\"");
  // Unlike a picture, the clip is fetched while compiling, and the getter shares its ownership.
  return constant(c);
}

Getter<const Template*> SettingReader<const Template*>::compile(const json& j,
                                                                CompileContext& cc) {
  std::string name = resourceName(j, cc, "template");
  if (name.empty()) return constant(static_cast<const Template*>(nullptr));
  const Template* found = cc.findTemplate(name);
  cc.templates.insert(name);
  return constant(found);
}

Getter<HandlerBinding> SettingReader<HandlerBinding>::compile(const json& j, CompileContext& cc) {
  if (!j.is_object()) cc.fail("expected {\"target\", \"handler\"}, got " + typeOf(j));
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "handler" && k != "arg") cc.fail("unknown key \"" + k + "\"");
  // The contains test must come first, because operator[] on a const JSON object requires the key
  // to exist.
  if (!j.contains("target") || !j["target"].is_string()) cc.fail("\"target\" must name an object");
  if (!j.contains("handler") || !j["handler"].is_string()) cc.fail("\"handler\" must be a name");
  std::string target = j["target"], handler = j["handler"];
  auto it = cc.objects.find(target);
  if (it == cc.objects.end()) cc.fail("no object named \"" + target + "\" in this file");
  // The handler's component is found again on the built object by its position among the
  // object's components, which follow the file's order.
  const ComponentInfo::Handler* h = nullptr;
  size_t index = 0;
  // Stops at the first component that has the handler: if the second and third both do, index is
  // 1.
  for (size_t i = 0; i < it->second.size() && !h; ++i)
    if ((h = it->second[i]->findHandler(handler))) index = i;
  if (!h) cc.fail("object \"" + target + "\" has no handler \"" + handler + "\"");
  int32_t arg = 0;
  // An argument is required or refused according to the handler's signature; without one, arg
  // stays 0 and the handler's wrapper ignores it.
  if (h->takesInt) {
    if (!j.contains("arg") || !j["arg"].is_number_integer())
      cc.fail("handler \"" + handler + "\" takes an integer \"arg\"");
    if (!int32Of(j["arg"], arg)) cc.fail("\"arg\" out of 32-bit range");
  } else if (j.contains("arg")) {
    cc.fail("handler \"" + handler + "\" takes no argument");
  }
  auto invoke = h->invoke;
  std::string label = target + "." + handler;
  return [=](InstanceContext& ic) {
    // Looked up per instance, so each copy's button calls its own objects. The target's components
    // must already be attached, in file order, for index to fit.
    SceneObject* o = ic.byName.at(target);
    return HandlerBinding(*o->components()[index], invoke, arg, label);
  };
}

Getter<std::vector<HandlerBinding>> SettingReader<std::vector<HandlerBinding>>::compile(
    const json& j, CompileContext& cc) {
  std::vector<Getter<HandlerBinding>> items;
  // A single binding becomes a list of one, and an empty list gives no bindings. Null is not a
  // list, so it goes to the single reader and is refused.
  if (j.is_array()) {
    for (const json& e : j) items.push_back(SettingReader<HandlerBinding>::compile(e, cc));
  } else {
    items.push_back(SettingReader<HandlerBinding>::compile(j, cc));
  }
  return [items](InstanceContext& ic) {
    std::vector<HandlerBinding> out;
    for (auto& f : items) out.push_back(f(ic));
    return out;
  };
}

}  // namespace rr
