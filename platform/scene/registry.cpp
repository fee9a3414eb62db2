#include "platform/scene/registry.h"

#include "platform/engine.h"

namespace rr {

void CompileContext::fail(const std::string& what) const {
  std::string msg = file;
  if (!object.empty()) msg += ": object \"" + object + "\"";
  if (!field.empty()) msg += ", field \"" + field + "\"";
  throw SceneError(msg + ": " + what);
}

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

const ComponentInfo* Registry::find(const std::string& typeName) const {
  auto it = infos_.find(typeName);
  return it == infos_.end() ? nullptr : it->second.get();
}

void Registry::insert(std::unique_ptr<ComponentInfo> info) {
  std::string name = info->name;
  if (infos_.count(name)) throw std::logic_error("component class registered twice: " + name);
  infos_[name] = std::move(info);
}

namespace detail {

std::string typeOf(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "an integer";
  }
}

bool int32Of(const nlohmann::json& j, int32_t& out) {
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

SpriteRef picture(const std::string& name, CompileContext& cc) {
  if (!cc.engine->pictures().exists(name)) cc.fail("no picture named \"" + name + "\"");
  SpriteRef s = cc.engine->pictures().get(name);
  if (!s) cc.fail("picture \"" + name + "\" cannot be read");
  return s;
}

AudioClipRef sound(const std::string& name, CompileContext& cc) {
  AudioClipRef c = cc.engine->audio().clip(name);
  if (!c) cc.fail("no sound named \"" + name + "\"");
  return c;
}

void checkReference(const std::string& objectName, CompileContext& cc,
                    const std::function<bool(const Component*)>& accepts, const char* what) {
  auto it = cc.objects.find(objectName);
  if (it == cc.objects.end()) cc.fail("no object named \"" + objectName + "\" in this file");
  if (it->second.empty() && accepts(nullptr)) return;
  for (const ComponentInfo* info : it->second)
    if (accepts(info->prototype.get())) return;
  if (accepts(nullptr)) return;
  cc.fail("object \"" + objectName + "\" has no " + what);
}

}  // namespace detail

std::function<HandlerBinding(InstanceContext&)> SettingReader<HandlerBinding>::compile(
    const nlohmann::json& j, CompileContext& cc) {
  if (!j.is_object()) cc.fail("expected {\"target\", \"handler\"}, got " + detail::typeOf(j));
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "handler" && k != "arg") cc.fail("unknown key \"" + k + "\"");
  if (!j.contains("target") || !j["target"].is_string()) cc.fail("\"target\" must name an object");
  if (!j.contains("handler") || !j["handler"].is_string()) cc.fail("\"handler\" must be a name");
  std::string target = j["target"], handler = j["handler"];
  auto it = cc.objects.find(target);
  if (it == cc.objects.end()) cc.fail("no object named \"" + target + "\" in this file");
  const ComponentInfo* owner = nullptr;
  const ComponentInfo::Handler* h = nullptr;
  size_t index = 0;
  for (size_t i = 0; i < it->second.size() && !h; ++i)
    if ((h = it->second[i]->findHandler(handler))) {
      owner = it->second[i];
      index = i;
    }
  if (!h) cc.fail("object \"" + target + "\" has no handler \"" + handler + "\"");
  int32_t arg = 0;
  if (h->takesInt) {
    if (!j.contains("arg") || !j["arg"].is_number_integer())
      cc.fail("handler \"" + handler + "\" takes an integer \"arg\"");
    if (!detail::int32Of(j["arg"], arg)) cc.fail("\"arg\" out of 32-bit range");
  } else if (j.contains("arg")) {
    cc.fail("handler \"" + handler + "\" takes no argument");
  }
  auto bind = h->bind;
  // The component is found again on the copy by its position among the object's components
  // of the same class.
  std::string typeName = owner->name;
  size_t nth = 0;
  for (size_t i = 0; i < index; ++i)
    if (it->second[i] == owner) ++nth;
  std::string label = target + "." + handler;
  return [=](InstanceContext& ic) {
    HandlerBinding out;
    out.name = label;
    SceneObject* o = ic.byName.at(target);
    const ComponentInfo* info = ic.engine->registry().find(typeName);
    size_t seen = 0;
    for (auto& c : o->components()) {
      // Match by class through the prototype's dynamic type.
      if (typeid(*c) == typeid(*info->prototype)) {
        if (seen++ == nth) {
          out.call = bind(*c, arg);
          break;
        }
      }
    }
    return out;
  };
}

}  // namespace rr
