/*
 * Decodes PNG and JPEG bytes into tightly packed RGBA pixels, and encodes such pixels as PNG,
 * through SDL and SDL_image. Decoding first reads the size from the file's header with a small
 * parser of its own, so that an empty or oversized picture is refused before the library spends
 * time and memory on it. The decoded surface is converted if its layout differs, then copied row
 * by row. Failure gives an empty result, and the decoding side also explains it in the caller's
 * error string, if there is one.
 */
#include "platform/backends/sdl/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_workers.h"

namespace rr {

namespace {

void fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
int be16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::optional<ImageHeader> pngHeader(std::span<const uint8_t> b, std::string* error) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
    fail(error, "the PNG header is truncated or damaged");
    return std::nullopt;
  }
  // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, which puts the width at
  // offset 16 and the height at 20. The first 24 bytes of a file are therefore enough.
  uint32_t w = be32(b.data() + 16), h = be32(b.data() + 20);
  // This is the largest side PNG allows, and it keeps the casts to int below from overflowing.
  if (w > 0x7fffffff || h > 0x7fffffff) {
    fail(error, "the PNG header gives an impossible size");
    return std::nullopt;
  }
  return ImageHeader{ImageFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

// C4, C8 and CC lie inside the range but are not frames: they mark Huffman tables, a reserved
// segment and arithmetic coding settings, so no size can be read from them.
bool isStartOfFrame(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageHeader> jpegHeader(std::span<const uint8_t> b, std::string* error) {
  // Walk the marker segments up to the first start-of-frame, which holds the size.
  size_t i = 2;
  while (i < b.size()) {
    if (b[i] != 0xFF) break;
    while (i < b.size() && b[i] == 0xFF) ++i;  // fill bytes
    if (i >= b.size()) break;
    int marker = b[i++];
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) break;  // end of image or scan before any frame
    if (i + 2 > b.size()) break;
    // The length counts its own two bytes, so anything below 2 is damage. Since i still points at
    // the length, adding it lands on the next marker: a segment with its length at offset 4 and a
    // length of 16 leads to offset 20.
    int length = be16(b.data() + i);
    if (length < 2) break;
    if (isStartOfFrame(marker)) {
      if (i + 7 > b.size()) break;
      // After the length come one byte of sample precision, then the height and the width. JPEG
      // stores the height first, unlike PNG.
      int h = be16(b.data() + i + 3), w = be16(b.data() + i + 5);
      return ImageHeader{ImageFormat::Jpeg, w, h};
    }
    i += static_cast<size_t>(length);
  }
  fail(error, "the JPEG header is truncated or damaged");
  return std::nullopt;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An SDL_RWops that appends to a byte vector, for encoding into memory.
struct VectorSink {
  std::vector<uint8_t>* out;
  // The place of the next write, which a seek may move back into the bytes or past their end.
  size_t pos = 0;
};

Sint64 sinkSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<VectorSink*>(rw->hidden.unknown.data1)->out->size());
}
Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* s = static_cast<VectorSink*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->pos)
                                        : static_cast<Sint64>(s->out->size());
  Sint64 to = base + offset;
  if (to < 0) return SDL_SetError("seek before the start");
  s->pos = static_cast<size_t>(to);
  return to;
}
size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t n) {
  auto* s = static_cast<VectorSink*>(rw->hidden.unknown.data1);
  size_t bytes = size * n;
  // Writing over earlier bytes keeps the size, and writing after a seek past the end fills the gap
  // with zeros. With 10 bytes held and pos at 8, writing 4 grows the vector to 12.
  if (s->pos + bytes > s->out->size()) s->out->resize(s->pos + bytes);
  std::memcpy(s->out->data() + s->pos, data, bytes);
  s->pos += bytes;
  return n;
}
int sinkClose(SDL_RWops* rw) {
  // Only the SDL_RWops is freed: the sink and its vector are locals of encodePng.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0)
    return pngHeader(bytes, error);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return jpegHeader(bytes, error);
  fail(error, "not a PNG or JPEG image");
  return std::nullopt;
}

namespace {

// The header of a file of `fileSize` bytes, starting with `bytes`, that decode takes on to a
// decoder, or nullopt with `error`.
std::optional<ImageHeader> acceptedHeader(std::span<const uint8_t> bytes, uint64_t fileSize,
                                          std::string* error) {
  std::optional<ImageHeader> header = readImageHeader(bytes, error);
  if (!header) return std::nullopt;
  if (header->width <= 0 || header->height <= 0) {
    fail(error, "the image has no pixels");
    return std::nullopt;
  }
  if (header->width > kMaxImageSide || header->height > kMaxImageSide) {
    fail(error, "the image is " + std::to_string(header->width) + " x " +
                    std::to_string(header->height) + " pixels, larger than the " +
                    std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide) +
                    " allowed; it was not decoded");
    return std::nullopt;
  }
  // SDL_RWFromConstMem takes the size as an int, so a larger file could not be handed to the
  // decoder.
  if (fileSize > static_cast<uint64_t>(SDL_MAX_SINT32)) {
    fail(error, "the image file is too large");
    return std::nullopt;
  }
  return header;
}

}  // namespace

SdlImageCodec::SdlImageCodec() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  readySdlForWorkers();
}

// Makes the same checks as decode from the start of a file alone, with the full size given
// separately. A JPEG's head must reach its start-of-frame segment, or it is refused as truncated.
bool SdlImageCodec::headerAccepted(std::span<const uint8_t> head, uint64_t fileSize,
                                   std::string* error) {
  return acceptedHeader(head, fileSize, error).has_value();
}

std::optional<DecodedImage> SdlImageCodec::decode(std::span<const uint8_t> bytes,
                                                  std::string* error) {
  std::optional<ImageHeader> header = acceptedHeader(bytes, bytes.size(), error);
  if (!header) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    fail(error, SDL_GetError());
    return std::nullopt;
  }
  SurfacePtr raw(header->format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
  // These loaders leave the stream open, so it is closed here whether or not decoding worked.
  SDL_RWclose(rw);
  if (!raw) {
    fail(error, std::string(header->format == ImageFormat::Png ? "PNG" : "JPEG") +
                    " decoding failed: " + IMG_GetError());
    return std::nullopt;
  }
  // An RGBA picture comes out of the decoder in our byte order already: its rows are copied as
  // they are, where a conversion would copy them once more first. A colour key still needs the
  // conversion, which turns keyed pixels transparent.
  SurfacePtr converted;
  SDL_Surface* rgba = raw.get();
  if (raw->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(raw.get())) {
    converted.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) {
      fail(error, std::string("pixel conversion failed: ") + SDL_GetError());
      return std::nullopt;
    }
    rgba = converted.get();
  }
  // The side limits were checked against the header, so they hold for the pixels only if the
  // decoder found the same size.
  if (rgba->w != header->width || rgba->h != header->height) {
    fail(error, "the decoded size differs from the header's");
    return std::nullopt;
  }
  DecodedImage out;
  out.width = rgba->w;
  out.height = rgba->h;
  // Surface rows may be padded, so the source steps by its pitch and the copy by width times 4: a
  // picture 3 pixels wide takes 12 bytes a row in the result.
  size_t row = static_cast<size_t>(out.width) * 4;
  out.rgba.resize(row * out.height);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.rgba.data() + row * y, static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * y,
                row);
  SDL_UnlockSurface(rgba);
  return out;
}

std::vector<uint8_t> SdlImageCodec::encodePng(const DecodedImage& image) {
  std::vector<uint8_t> out;
  // An empty vector stands for failure throughout. The buffer must match the size exactly, since
  // the surface below reads it in place: a 2 x 3 picture needs 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    return out;
  // Tightly packed RGBA, which the PNG writer takes as it is.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_RGBA32));
  if (!surface) return out;
  VectorSink sink{&out};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return out;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = sinkSize;
  rw->seek = sinkSeek;
  rw->read = sinkRead;
  rw->write = sinkWrite;
  rw->close = sinkClose;
  rw->hidden.unknown.data1 = &sink;
  // The last argument has SDL_image close the stream, which ends in sinkClose. A failed save may
  // already have written some bytes, so they are dropped.
  if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0) out.clear();
  return out;
}

std::unique_ptr<ImageCodec> makeSdlImageCodec() { return std::make_unique<SdlImageCodec>(); }

}  // namespace rr
