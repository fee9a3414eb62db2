// Tells whether a PNG file holds a drawn frame rather than a blank one: the expected size, and
// more than a handful of colours. Usage: png_check FILE [WIDTHxHEIGHT]. Exit status 0 when it does.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: png_check FILE [WIDTHxHEIGHT]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    std::fprintf(stderr, "%s: missing or empty\n", argv[1]);
    return 1;
  }
  std::string error;
  auto image = rr::makeSdlImageCodec()->decode(bytes, &error);
  if (!image) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (argc == 3) {
    int w = 0, h = 0;
    if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w != image->width || h != image->height) {
      std::fprintf(stderr, "%s: %d x %d pixels, not %s\n", argv[1], image->width, image->height,
                   argv[2]);
      return 1;
    }
  }
  // A blank frame is one colour; a frame with pictures, buttons and text has many.
  constexpr size_t kEnough = 16;
  std::unordered_set<uint32_t> colours;
  for (size_t i = 0; i + 3 < image->rgba.size() && colours.size() < kEnough; i += 4)
    colours.insert(static_cast<uint32_t>(image->rgba[i]) | image->rgba[i + 1] << 8 |
                   image->rgba[i + 2] << 16);
  std::printf("%s: %d x %d pixels, %s%zu colours\n", argv[1], image->width, image->height,
              colours.size() >= kEnough ? "at least " : "", colours.size());
  return colours.size() >= kEnough ? 0 : 1;
}
