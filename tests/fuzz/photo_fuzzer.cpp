// The stored photo as the game reads it: Base64 text, decoded, then decoded as a PNG or JPEG
// picture into a texture. Refusals are expected; crashes and sanitizer reports are findings.
#include <cstdint>
#include <string_view>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/core/base64.h"
#include "platform/core/log.h"
#include "platform/draw/pictures.h"
#include "platform/draw/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto codec = rr::makeSdlImageCodec();
  static rr::Log log(16);
  static rr::Pictures pictures = [] {
    log.setEcho(false);
    return rr::Pictures(*codec, {}, log);
  }();
  auto bytes = rr::base64Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!bytes) return 0;
  rr::Texture texture(512, 512);
  if (pictures.loadImage(texture, *bytes) && (texture.width() <= 0 || texture.height() <= 0))
    __builtin_trap();  // a picture accepted with no pixels
  return 0;
}
