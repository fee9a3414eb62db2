#include "platform/scene/scene_file_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/registry.h"

namespace rr {

namespace {

using nlohmann::json;

// Follows the parse, so that a fault met half-way can name the object ("name" of the innermost
// object that has one so far) and the field (the innermost key) it sits in.
class ParsePlace {
 public:
  void event(int depth, json::parse_event_t event, const json& parsed) {
    const auto d = static_cast<size_t>(depth);
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // The contents sit one level further in.
        levels_.resize(d + 2);
        levels_[d + 1] = {};
        depth_ = d + 1;
        break;
      case json::parse_event_t::key:
        levels_.resize(std::max(levels_.size(), d + 1));
        levels_[d].key = parsed.get<std::string>();
        depth_ = d;
        break;
      case json::parse_event_t::value:
        levels_.resize(std::max(levels_.size(), d + 1));
        if (levels_[d].key == "name" && parsed.is_string()) levels_[d].name = parsed.get<std::string>();
        depth_ = d;
        break;
      default:
        depth_ = d;
        break;
    }
  }

  // "FILE: object "O", field "F"" for the point reached.
  std::string where(const std::string& shown) const {
    std::string object, field;
    for (size_t d = 0; d <= depth_ && d < levels_.size(); ++d) {
      if (!levels_[d].name.empty()) object = levels_[d].name;
      if (!levels_[d].key.empty()) field = levels_[d].key;
    }
    std::string msg = shown;
    if (!object.empty()) msg += ": object \"" + object + "\"";
    if (!field.empty()) msg += (object.empty() ? ": field \"" : ", field \"") + field + "\"";
    return msg;
  }

 private:
  struct Level {
    std::string key;   // the last key read at this level
    std::string name;  // the "name" of the object at this level, once read
  };
  std::vector<Level> levels_;
  size_t depth_ = 0;
};

// Thrown from the parse callback to stop the parse at the limit.
struct TooDeep {};

}  // namespace

json parseSceneText(const std::string& text, const std::string& shown) {
  ParsePlace place;
  auto follow = [&place](int depth, json::parse_event_t event, json& parsed) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kMaxSceneNesting) {
      place.event(depth, event, parsed);
      throw TooDeep{};
    }
    place.event(depth, event, parsed);
    return true;
  };
  try {
    return json::parse(text, follow);
  } catch (const TooDeep&) {
    throw SceneError(place.where(shown) + ": lists and objects nest more than " +
                     std::to_string(kMaxSceneNesting) + " levels deep");
  } catch (const json::out_of_range& e) {
    // A number beyond the range of a double (1e400): the parse says which, the place says where.
    throw SceneError(place.where(shown) + ": number out of range (" + e.what() + ")");
  } catch (const json::exception& e) {
    throw SceneError(shown + ": not valid JSON: " + e.what());
  }
}

json readSceneFile(const std::filesystem::path& file, const std::string& shown) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(shown + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return parseSceneText(ss.str(), shown);
}

}  // namespace rr
