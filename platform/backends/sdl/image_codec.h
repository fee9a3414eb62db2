// PNG and JPEG decoding and PNG encoding through SDL_image. SDL_image sniffs every format it was
// built with; we check the signature and the size in the header ourselves and call the one decoder
// we mean, so that an unexpected format or a huge image never reaches a decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/devices.h"

namespace rr {

enum class ImageFormat { Png, Jpeg };

struct ImageHeader {
  ImageFormat format = ImageFormat::Png;
  int width = 0;
  int height = 0;
};

// Reads the format and the size from the first bytes; nullopt with `error` for anything that is
// not a well-formed PNG or JPEG header.
std::optional<ImageHeader> readImageHeader(std::span<const uint8_t> bytes, std::string* error);

class SdlImageCodec : public ImageCodec {
 public:
  // Sets up SDL_image's PNG and JPEG loaders here, once, so that decodes on several threads find
  // them ready and none of them sets them up; and readies SDL for the decodes on the worker
  // pool (readySdlForWorkers).
  SdlImageCodec();
  std::optional<DecodedImage> decode(std::span<const uint8_t> bytes, std::string* error) override;
  bool headerAccepted(std::span<const uint8_t> head, uint64_t fileSize,
                      std::string* error) override;
  std::vector<uint8_t> encodePng(const DecodedImage& image) override;
};

}  // namespace rr
