// Named picture resources: assets/pictures/NAME.png (or .jpg), loaded once, shown whole with the
// pivot at the centre and one pixel per unit.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/devices.h"
#include "platform/draw/sprite.h"

namespace rr {

class Log;

class Pictures {
 public:
  Pictures(ImageCodec& codec, std::filesystem::path dir, Log& log);
  // Null, with a log line, when there is no such picture or it cannot be decoded.
  SpriteRef get(const std::string& name);
  bool exists(const std::string& name) const;
  // Whether the picture's file can be read and its header is one the decoder takes, without
  // decoding it (a picture is decoded when something first uses it); a log line when not.
  bool headerReadable(const std::string& name);
  // Decodes PNG or JPEG bytes into the texture (replacing its size and content).
  bool loadImage(Texture& texture, std::span<const uint8_t> bytes);
  ImageCodec& codec() { return codec_; }

 private:
  std::filesystem::path fileOf(const std::string& name) const;
  ImageCodec& codec_;
  std::filesystem::path dir_;
  Log& log_;
  std::map<std::string, SpriteRef> cache_;
  std::map<std::string, bool> headers_;  // headerReadable's answers
};

}  // namespace rr
