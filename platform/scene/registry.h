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
// dangling reference is a SceneError naming the file, the object and the field. A setting that
// names another object is a Ref (by id), never a pointer, so that it cannot outlive its target.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"
#include "platform/scene/handler.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class Template;
class Registry;
class World;
struct Sprite;
class Texture;
struct AudioClip;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The resources that scene files name: pictures and sounds. The engine answers from its folders.
class SceneResources {
 public:
  virtual bool hasPicture(const std::string& name) = 0;
  // Null when the picture cannot be read.
  virtual std::shared_ptr<Sprite> picture(const std::string& name) = 0;
  virtual std::shared_ptr<Texture> pictureTexture(const std::string& name) = 0;
  // Whether the picture looks readable; resources that can tell from the file's header alone
  // answer without decoding it, so that checking a scene does not decode its pictures.
  virtual bool pictureReadable(const std::string& name) { return picture(name) != nullptr; }
  // The pictures that the loaded scenes use, given whenever that set changes: each is decoded now
  // (a scene load, not a frame of play, pays for it) and the others are let go.
  virtual void usePictures(const std::set<std::string>& /*names*/) {}
  // Pictures that a scene about to load may name (`candidates` gives them, on another thread): the
  // resources may start decoding them beside what comes before the load. Nothing is held or
  // logged before usePictures.
  virtual void prefetchPictures(std::function<std::vector<std::string>()> /*candidates*/) {}
  // Null when there is no such sound.
  virtual std::shared_ptr<const AudioClip> sound(const std::string& name) = 0;
  virtual ~SceneResources() = default;
};

// Names of the objects built from one file, for resolving references when it is instantiated.
struct InstanceContext {
  std::unordered_map<std::string, SceneObject*> byName;
};

// What a file's compilation can see.
struct CompileContext {
  std::string file;
  std::string object;
  std::string field;
  SceneResources* resources = nullptr;
  // Object name -> the classes of its components, to check a reference's type.
  std::map<std::string, std::vector<const class ComponentInfo*>> objects;
  // Looks up (compiling on first use) a template by name.
  std::function<const Template*(const std::string&)> findTemplate;
  // The pictures and templates the file names, so that loading a scene can decode up front every
  // picture it and the templates it spawns will show.
  std::set<std::string> pictures;
  std::set<std::string> templates;

  [[noreturn]] void fail(const std::string& what) const;
};

// Applies one compiled setting to a new component.
using Setter = std::function<void(Component&, InstanceContext&)>;

// Reads a compiled setting's value when a file is instantiated.
template <class T>
using Getter = std::function<T(InstanceContext&)>;

template <class T>
struct SettingReader;  // specialised per supported type, below

// A component's settings as its file gives them, for checks of settings that only make sense
// together. Each value has passed its own type check already; an absent one reads as `fallback`.
class SettingsView {
 public:
  explicit SettingsView(const nlohmann::json& settings) : settings_(settings) {}
  bool has(const std::string& name) const;
  bool boolOr(const std::string& name, bool fallback) const;
  int32_t intOr(const std::string& name, int32_t fallback) const;
  float floatOr(const std::string& name, float fallback) const;

 private:
  const nlohmann::json& settings_;
};

class ComponentInfo {
 public:
  struct Field {
    std::string name;
    std::function<Setter(const nlohmann::json&, CompileContext&)> compile;
  };
  struct Handler {
    std::string name;
    bool takesInt = false;
    // Calls the handler on a component of this class with the binding's argument.
    std::function<void(Component&, int)> invoke;
  };
  using Validator = std::function<void(const SettingsView&, CompileContext&)>;

  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<Field> fields;
  std::vector<Handler> handlers;
  std::unique_ptr<Component> prototype;  // a default instance, for type checks
  // Optional check of settings that only make sense together, run once each of the component's
  // settings has compiled; it refuses the file through cc.fail (setting cc.field).
  Validator validate;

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
    handlers.push_back(
        {handlerName, false, [fn](Component& c, int) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  template <class C>
  ComponentInfo& handler(const std::string& handlerName, void (C::*fn)(int)) {
    handlers.push_back(
        {handlerName, true, [fn](Component& c, int arg) { (static_cast<C&>(c).*fn)(arg); }});
    return *this;
  }

  ComponentInfo& validator(Validator check) {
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
    add<C>(typeName, &C::describe);
  }
  // The same with the declarations in a separate function (the engine's own components).
  template <class C>
  void add(const std::string& typeName, void (*describe)(ComponentInfo&)) {
    add<C>(typeName, describe, [] { return std::make_unique<C>(); });
  }
  // The same for a class whose instances start from a value of the run (the canvas's reference
  // size): `make()` gives each new one as a std::unique_ptr<C>.
  template <class C, class Make>
  void add(const std::string& typeName, void (*describe)(ComponentInfo&), Make make) {
    static_assert(std::is_same_v<decltype(make()), std::unique_ptr<C>>);
    auto info = std::make_unique<ComponentInfo>();
    info->name = typeName;
    info->prototype = make();
    info->make = std::move(make);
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
// file is instantiated. The plain types are read in registry.cpp; the templates below reach the
// JSON only through the helpers of `detail`.

namespace detail {
// "an integer", "a list", ...: how a JSON value is named in messages.
std::string typeOf(const nlohmann::json& j);
// The name of the object that a reference setting names, checked against the file: null gives
// none. `accepts` tells whether a component (null for an object without any) will do.
std::optional<std::string> referenceName(const nlohmann::json& j, CompileContext& cc,
                          const std::function<bool(const Component*)>& accepts, const char* what);
// The items of a list setting; `size` checks the length unless it is 0.
std::vector<const nlohmann::json*> listItems(const nlohmann::json& j, CompileContext& cc,
                                             size_t size = 0);
}  // namespace detail

#define RR_PLAIN_SETTING(T)                                                  \
  template <>                                                                \
  struct SettingReader<T> {                                                  \
    static Getter<T> compile(const nlohmann::json& j, CompileContext& cc);   \
  }

RR_PLAIN_SETTING(bool);
RR_PLAIN_SETTING(int32_t);
RR_PLAIN_SETTING(float);
RR_PLAIN_SETTING(std::string);
RR_PLAIN_SETTING(Vec2);
RR_PLAIN_SETTING(Color);
// A picture resource by name; null means none.
RR_PLAIN_SETTING(std::shared_ptr<Sprite>);
// The texture of a picture resource (a readable texture setting).
RR_PLAIN_SETTING(std::shared_ptr<Texture>);
// A sound resource by name; null means none.
RR_PLAIN_SETTING(std::shared_ptr<const AudioClip>);
// A template by name; null means none.
RR_PLAIN_SETTING(const Template*);
// A button's click: { "target": OBJECT, "handler": NAME, "arg": INT (only for handlers taking one) }.
RR_PLAIN_SETTING(HandlerBinding);
// One binding as above, or a list of them, called in order.
RR_PLAIN_SETTING(std::vector<HandlerBinding>);

#undef RR_PLAIN_SETTING

// An object of the same file, by name; null means none.
template <>
struct SettingReader<ObjectRef> {
  static Getter<ObjectRef> compile(const nlohmann::json& j, CompileContext& cc) {
    auto n = detail::referenceName(j, cc, [](const Component*) { return true; }, "object");
    if (!n) return [](InstanceContext&) { return ObjectRef{}; };
    return [n = *n](InstanceContext& ic) { return ObjectRef(ic.byName.at(n)); };
  }
};

// A component or behaviour of class T on an object of the same file, by the object's name.
// Checked and resolved through ComponentCast<T>, so that the describing file need not see T.
template <class T>
struct SettingReader<Ref<T>> {
  static Getter<Ref<T>> compile(const nlohmann::json& j, CompileContext& cc) {
    auto n = detail::referenceName(
        j, cc, [](const Component* c) { return c && ComponentCast<T>::is(c); },
        "component of the right kind");
    if (!n) return [](InstanceContext&) { return Ref<T>{}; };
    return [n = *n](InstanceContext& ic) {
      for (const auto& c : ic.byName.at(n)->components())
        if (ComponentCast<T>::is(c.get())) return Ref<T>(ComponentCast<T>::down(c.get()));
      return Ref<T>{};
    };
  }
};

template <class T>
struct SettingReader<std::vector<T>> {
  static Getter<std::vector<T>> compile(const nlohmann::json& j, CompileContext& cc) {
    std::vector<Getter<T>> items;
    for (const nlohmann::json* e : detail::listItems(j, cc)) items.push_back(SettingReader<T>::compile(*e, cc));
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
  static Getter<std::array<T, N>> compile(const nlohmann::json& j, CompileContext& cc) {
    std::vector<Getter<T>> items;
    for (const nlohmann::json* e : detail::listItems(j, cc, N)) items.push_back(SettingReader<T>::compile(*e, cc));
    return [items](InstanceContext& ic) {
      std::array<T, N> out{};
      for (size_t i = 0; i < N; ++i) out[i] = items[i](ic);
      return out;
    };
  }
};

}  // namespace rr
