// A sound file's length read from its headers alone, without decoding its samples: what a device
// needs to know of a clip at once, while the samples are decoded later or never.
#pragma once

#include <filesystem>
#include <optional>

namespace rr {

// A RIFF/WAVE file: the bytes of its data chunk (as far as the file holds them) over the byte
// rate of its fmt chunk. Null without both chunks, fmt first.
std::optional<float> wavLengthSeconds(const std::filesystem::path& file);

// An Ogg Vorbis file: the granule position of its last page over the sample rate of its Vorbis
// identification header. Null without that header near the start or without a page after the
// first.
std::optional<float> oggLengthSeconds(const std::filesystem::path& file);

}  // namespace rr
