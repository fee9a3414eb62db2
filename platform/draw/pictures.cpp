#include "platform/draw/pictures.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resource_name.h"

namespace rr {

namespace {

std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Pictures::Pictures(ImageCodec& codec, std::filesystem::path dir, Log& log)
    : codec_(codec), dir_(std::move(dir)), log_(log) {}

std::filesystem::path Pictures::fileOf(const std::string& name) const {
  if (!isResourceName(name)) return {};
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    std::filesystem::path p = dir_ / (name + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

bool Pictures::exists(const std::string& name) const { return !fileOf(name).empty(); }

bool Pictures::headerReadable(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second != nullptr;
  if (auto it = headers_.find(name); it != headers_.end()) return it->second;
  bool& ok = headers_[name];
  std::filesystem::path file = fileOf(name);
  std::optional<std::vector<uint8_t>> bytes;
  if (!file.empty()) bytes = readFile(file);
  std::string error;
  if (!bytes) {
    log_.write("Picture \"" + name + "\": cannot read " + (file.empty() ? dir_ : file).string());
  } else if (!codec_.headerAccepted(*bytes, &error)) {
    log_.write("Picture \"" + name + "\": " + file.string() + ": " + error);
  } else {
    ok = true;
  }
  return ok;
}

SpriteRef Pictures::get(const std::string& name) {
  // Failures are remembered too, so a missing picture is reported once.
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (auto it = released_.find(name); it != released_.end()) {
    SpriteRef alive = it->second.lock();
    released_.erase(it);
    if (alive) return cache_[name] = alive;
  }
  SpriteRef sprite = decode(name);
  return cache_[name] = sprite;
}

SpriteRef Pictures::decode(const std::string& name) {
  std::filesystem::path file = fileOf(name);
  if (file.empty()) {
    log_.write("Picture \"" + name + "\": no such picture (PNG or JPEG) in " + dir_.string());
    return nullptr;
  }
  std::optional<std::vector<uint8_t>> bytes = readFile(file);
  if (!bytes) {
    log_.write("Picture \"" + name + "\": cannot read " + file.string());
    return nullptr;
  }
  std::string error;
  ++decodes_;
  std::optional<DecodedImage> image = codec_.decode(*bytes, &error);
  if (!image) {
    log_.write("Picture \"" + name + "\": " + file.string() + ": " + error);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(0, 0);
  int w = image->width, h = image->height;
  texture->replace(w, h, std::move(image->rgba));
  return Sprite::create(std::move(texture),
                        {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 1.0f,
                        name);
}

void Pictures::holdOnly(const std::set<std::string>& names) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second && !names.count(it->first)) {
      released_[it->first] = it->second;
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  // Forgotten once nothing shows them any more.
  std::erase_if(released_, [](const auto& entry) { return entry.second.expired(); });
  for (const std::string& name : names) get(name);
}

bool Pictures::held(const std::string& name) const {
  auto it = cache_.find(name);
  return it != cache_.end() && it->second;
}

bool Pictures::loadImage(Texture& texture, std::span<const uint8_t> bytes) {
  std::string error;
  std::optional<DecodedImage> image = codec_.decode(bytes, &error);
  if (!image) {
    log_.write("Image: not loaded: " + error);
    return false;
  }
  int w = image->width, h = image->height;
  texture.replace(w, h, std::move(image->rgba));
  return true;
}

}  // namespace rr
