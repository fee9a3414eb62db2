// The registry of component and behaviour classes that scene files may use. Each class declares,
// once and beside its code, its scene settings (name, member, type) and its button handlers:
//
//   void CockroachScript::describe(ComponentInfo& info) {
//     info.field("SPEED_X", &CockroachScript::SPEED_X)
//         .field("UI_SCORE", &CockroachScript::UI_SCORE)
//         .handler("OnButtonJoystickPressed", &CockroachScript::OnButtonJoystickPressed);
//   }
//   registry.add<CockroachScript>("CockroachScript");   // one line per class
//
// Setting values are checked when a file is compiled: an unknown field, a wrong type or a
// dangling reference is a SceneError naming the file, the object and the field.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/draw/sprite.h"
#include "platform/scene/object.h"

namespace rr {

class Template;
class Engine;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Names of the objects built from one file, for resolving references when it is instantiated.
struct InstanceContext {
  std::unordered_map<std::string, SceneObject*> byName;
  Engine* engine = nullptr;
};

// What a file's compilation can see.
struct CompileContext {
  std::string file;
  std::string object;
  std::string field;
  Engine* engine = nullptr;
  // Object name -> the classes of its components, to check a reference's type.
  std::map<std::string, std::vector<const class ComponentInfo*>> objects;
  // Looks up (compiling on first use) a template by name.
  std::function<const Template*(const std::string&)> findTemplate;

  [[noreturn]] void fail(const std::string& what) const;
};

// Applies one compiled setting to a new component.
using Setter = std::function<void(Component&, InstanceContext&)>;

template <class T>
struct SettingReader;  // specialised per supported type, below

class ComponentInfo {
 public:
  struct Field {
    std::string name;
    std::function<Setter(const nlohmann::json&, CompileContext&)> compile;
  };
  struct Handler {
    std::string name;
    bool takesInt = false;
    std::function<std::function<void()>(Component&, int)> bind;
  };

  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<Field> fields;
  std::vector<Handler> handlers;
  std::unique_ptr<Component> prototype;  // a default instance, for type checks
  // Optional check of settings that only make sense together, run on the component's JSON once
  // each of its settings has compiled; it refuses the file through cc.fail (setting cc.field).
  std::function<void(const nlohmann::json&, CompileContext&)> validate;

  // A scene setting stored in a member.
  template <class C, class T>
  ComponentInfo& field(const std::string& fieldName, T C::*member) {
    fields.push_back({fieldName, [member](const nlohmann::json& j, CompileContext& cc) -> Setter {
                        auto get = SettingReader<T>::compile(j, cc);
                        return [member, get](Component& c, InstanceContext& ic) {
                          static_cast<C&>(c).*member = get(ic);
                        };
                      }});
    return *this;
  }
  // A scene setting applied through a function (for components with setters).
  template <class C, class T>
  ComponentInfo& setting(const std::string& fieldName, void (*apply)(C&, T)) {
    fields.push_back({fieldName, [apply](const nlohmann::json& j, CompileContext& cc) -> Setter {
                        auto get = SettingReader<std::decay_t<T>>::compile(j, cc);
                        return [apply, get](Component& c, InstanceContext& ic) {
                          apply(static_cast<C&>(c), get(ic));
                        };
                      }});
    return *this;
  }
  template <class C>
  ComponentInfo& handler(const std::string& handlerName, void (C::*fn)()) {
    handlers.push_back({handlerName, false, [fn](Component& c, int) -> std::function<void()> {
                          C* self = &static_cast<C&>(c);
                          return [self, fn] { (self->*fn)(); };
                        }});
    return *this;
  }
  template <class C>
  ComponentInfo& handler(const std::string& handlerName, void (C::*fn)(int)) {
    handlers.push_back({handlerName, true, [fn](Component& c, int arg) -> std::function<void()> {
                          C* self = &static_cast<C&>(c);
                          return [self, fn, arg] { (self->*fn)(arg); };
                        }});
    return *this;
  }

  ComponentInfo& validator(std::function<void(const nlohmann::json&, CompileContext&)> check) {
    validate = std::move(check);
    return *this;
  }

  const Field* findField(const std::string& n) const;
  const Handler* findHandler(const std::string& n) const;
};

class Registry {
 public:
  // Registers class C under the name scene files use; C::describe(ComponentInfo&) declares its
  // settings and handlers.
  template <class C>
  void add(const std::string& typeName) {
    auto info = std::make_unique<ComponentInfo>();
    info->name = typeName;
    info->make = [] { return std::make_unique<C>(); };
    info->prototype = std::make_unique<C>();
    C::describe(*info);
    insert(std::move(info));
  }
  // The same with the declarations in a separate function (the engine's own components).
  template <class C>
  void add(const std::string& typeName, void (*describe)(ComponentInfo&)) {
    auto info = std::make_unique<ComponentInfo>();
    info->name = typeName;
    info->make = [] { return std::make_unique<C>(); };
    info->prototype = std::make_unique<C>();
    describe(*info);
    insert(std::move(info));
  }
  const ComponentInfo* find(const std::string& typeName) const;

 private:
  void insert(std::unique_ptr<ComponentInfo> info);
  std::map<std::string, std::unique_ptr<ComponentInfo>> infos_;
};

// ---------------------------------------------------------------------------------------------
// Setting readers: compile(json, context) checks the value and returns a getter used when the
// file is instantiated.

namespace detail {
std::string typeOf(const nlohmann::json& j);
// An integer of the JSON (signed or unsigned) that fits in 32 bits.
bool int32Of(const nlohmann::json& j, int32_t& out);
SpriteRef picture(const std::string& name, CompileContext& cc);
AudioClipRef sound(const std::string& name, CompileContext& cc);
// Checks that the named object exists in the file and carries a component accepted by `accepts`.
void checkReference(const std::string& objectName, CompileContext& cc,
                    const std::function<bool(const Component*)>& accepts, const char* what);
}  // namespace detail

// A button's click: { "target": OBJECT, "handler": NAME, "arg": INT (only for handlers taking one) }.
struct HandlerBinding {
  std::function<void()> call;
  std::string name;  // "OBJECT.Handler", for messages and tools
};

template <>
struct SettingReader<HandlerBinding> {
  static std::function<HandlerBinding(InstanceContext&)> compile(const nlohmann::json& j,
                                                                 CompileContext& cc);
};

template <>
struct SettingReader<bool> {
  static std::function<bool(InstanceContext&)> compile(const nlohmann::json& j, CompileContext& cc) {
    if (!j.is_boolean()) cc.fail("expected true or false, got " + detail::typeOf(j));
    bool v = j.get<bool>();
    return [v](InstanceContext&) { return v; };
  }
};

template <>
struct SettingReader<int32_t> {
  static std::function<int32_t(InstanceContext&)> compile(const nlohmann::json& j,
                                                          CompileContext& cc) {
    if (!j.is_number_integer()) cc.fail("expected an integer, got " + detail::typeOf(j));
    int32_t v = 0;
    if (!detail::int32Of(j, v)) cc.fail("integer out of 32-bit range");
    return [v](InstanceContext&) { return v; };
  }
};

template <>
struct SettingReader<float> {
  static std::function<float(InstanceContext&)> compile(const nlohmann::json& j, CompileContext& cc) {
    if (!j.is_number()) cc.fail("expected a number, got " + detail::typeOf(j));
    float v = j.get<float>();
    return [v](InstanceContext&) { return v; };
  }
};

template <>
struct SettingReader<std::string> {
  static std::function<std::string(InstanceContext&)> compile(const nlohmann::json& j,
                                                              CompileContext& cc) {
    if (!j.is_string()) cc.fail("expected a string, got " + detail::typeOf(j));
    std::string v = j.get<std::string>();
    return [v](InstanceContext&) { return v; };
  }
};

template <>
struct SettingReader<Vec2> {
  static std::function<Vec2(InstanceContext&)> compile(const nlohmann::json& j, CompileContext& cc) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      cc.fail("expected [x, y], got " + detail::typeOf(j));
    Vec2 v{j[0].get<float>(), j[1].get<float>()};
    return [v](InstanceContext&) { return v; };
  }
};

template <>
struct SettingReader<Color> {
  static std::function<Color(InstanceContext&)> compile(const nlohmann::json& j,
                                                        CompileContext& cc) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) cc.fail("expected [r, g, b(, a)]");
    for (auto& e : j)
      if (!e.is_number()) cc.fail("colour channels must be numbers");
    Color c{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() == 4 ? j[3].get<float>() : 1.0f};
    return [c](InstanceContext&) { return c; };
  }
};

// A picture resource by name; null means none.
template <>
struct SettingReader<SpriteRef> {
  static std::function<SpriteRef(InstanceContext&)> compile(const nlohmann::json& j,
                                                            CompileContext& cc) {
    if (j.is_null()) return [](InstanceContext&) { return SpriteRef{}; };
    if (!j.is_string()) cc.fail("expected a picture name, got " + detail::typeOf(j));
    SpriteRef s = detail::picture(j.get<std::string>(), cc);
    return [s](InstanceContext&) { return s; };
  }
};

// The texture of a picture resource (a readable texture setting).
template <>
struct SettingReader<std::shared_ptr<Texture>> {
  static std::function<std::shared_ptr<Texture>(InstanceContext&)> compile(const nlohmann::json& j,
                                                                           CompileContext& cc) {
    if (j.is_null()) return [](InstanceContext&) { return std::shared_ptr<Texture>{}; };
    if (!j.is_string()) cc.fail("expected a picture name, got " + detail::typeOf(j));
    auto t = detail::picture(j.get<std::string>(), cc)->texture;
    return [t](InstanceContext&) { return t; };
  }
};

template <>
struct SettingReader<AudioClipRef> {
  static std::function<AudioClipRef(InstanceContext&)> compile(const nlohmann::json& j,
                                                               CompileContext& cc) {
    if (j.is_null()) return [](InstanceContext&) { return AudioClipRef{}; };
    if (!j.is_string()) cc.fail("expected a sound name, got " + detail::typeOf(j));
    AudioClipRef s = detail::sound(j.get<std::string>(), cc);
    return [s](InstanceContext&) { return s; };
  }
};

// A template by name.
template <>
struct SettingReader<const Template*> {
  static std::function<const Template*(InstanceContext&)> compile(const nlohmann::json& j,
                                                                  CompileContext& cc) {
    if (j.is_null()) return [](InstanceContext&) { return static_cast<const Template*>(nullptr); };
    if (!j.is_string()) cc.fail("expected a template name, got " + detail::typeOf(j));
    const Template* t = cc.findTemplate(j.get<std::string>());
    return [t](InstanceContext&) { return t; };
  }
};

// An object of the same file, by name; null means none.
template <>
struct SettingReader<SceneObject*> {
  static std::function<SceneObject*(InstanceContext&)> compile(const nlohmann::json& j,
                                                               CompileContext& cc) {
    if (j.is_null()) return [](InstanceContext&) { return static_cast<SceneObject*>(nullptr); };
    if (!j.is_string()) cc.fail("expected an object name, got " + detail::typeOf(j));
    std::string n = j.get<std::string>();
    detail::checkReference(n, cc, [](const Component*) { return true; }, "object");
    return [n](InstanceContext& ic) { return ic.byName.at(n); };
  }
};

// A component or behaviour of class T on an object of the same file, by the object's name.
template <class T>
  requires std::is_base_of_v<Component, T>
struct SettingReader<T*> {
  static std::function<T*(InstanceContext&)> compile(const nlohmann::json& j, CompileContext& cc) {
    if (j.is_null()) return [](InstanceContext&) { return static_cast<T*>(nullptr); };
    if (!j.is_string()) cc.fail("expected an object name, got " + detail::typeOf(j));
    std::string n = j.get<std::string>();
    detail::checkReference(
        n, cc, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
        "component of the right kind");
    return [n](InstanceContext& ic) { return ic.byName.at(n)->getComponent<T>(); };
  }
};

template <class T>
struct SettingReader<std::vector<T>> {
  static std::function<std::vector<T>(InstanceContext&)> compile(const nlohmann::json& j,
                                                                 CompileContext& cc) {
    if (!j.is_array()) cc.fail("expected a list, got " + detail::typeOf(j));
    std::vector<std::function<T(InstanceContext&)>> items;
    for (auto& e : j) items.push_back(SettingReader<T>::compile(e, cc));
    return [items](InstanceContext& ic) {
      std::vector<T> out;
      out.reserve(items.size());
      for (auto& f : items) out.push_back(f(ic));
      return out;
    };
  }
};

template <class T, size_t N>
struct SettingReader<std::array<T, N>> {
  static std::function<std::array<T, N>(InstanceContext&)> compile(const nlohmann::json& j,
                                                                   CompileContext& cc) {
    if (!j.is_array() || j.size() != N)
      cc.fail("expected a list of " + std::to_string(N) + ", got " + detail::typeOf(j));
    std::vector<std::function<T(InstanceContext&)>> items;
    for (auto& e : j) items.push_back(SettingReader<T>::compile(e, cc));
    return [items](InstanceContext& ic) {
      std::array<T, N> out{};
      for (size_t i = 0; i < N; ++i) out[i] = items[i](ic);
      return out;
    };
  }
};

}  // namespace rr
