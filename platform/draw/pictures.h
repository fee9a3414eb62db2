// Named picture resources: assets/pictures/NAME.png (or .jpg), shown whole with the pivot at the
// centre and one pixel per unit. The loaded scenes' pictures are held decoded; the rest are let
// go when the scenes change, and decoded again only if nothing kept them alive meanwhile.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/worker_pool.h"
#include "platform/devices.h"
#include "platform/draw/sprite.h"

namespace rr {

class Log;

class Pictures {
 public:
  Pictures(ImageCodec& codec, std::filesystem::path dir, Log& log);
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;
  // Null, with a log line, when there is no such picture or it cannot be decoded.
  SpriteRef get(const std::string& name);
  bool exists(const std::string& name) const;
  // Whether the picture's file can be read and its header is one the decoder takes, without
  // decoding it (a picture is decoded when something first uses it); a log line when not.
  bool headerReadable(const std::string& name);
  // Decodes each named picture not held yet, side by side on worker threads, and lets go of every
  // other one (an object that still shows it keeps it alive, and a later get() takes that same
  // picture back). Log lines come in the order of the names, as if decoded one after another.
  void holdOnly(const std::set<std::string>& names);
  // Starts reading and decoding, on the worker pool, the pictures among `candidates()` (given
  // there too; names of no picture are passed over), beside whatever this thread does meanwhile.
  // The next holdOnly waits for them and takes what they decoded, faults included, instead of
  // decoding those again; until then nothing is held or logged.
  void prefetch(std::function<std::vector<std::string>()> candidates);
  // Whether the picture is held decoded; how many decodes were made in all.
  bool held(const std::string& name) const;
  size_t decodes() const { return decodes_; }
  // Decodes PNG or JPEG bytes into the texture (replacing its size and content).
  bool loadImage(Texture& texture, std::span<const uint8_t> bytes);
  ImageCodec& codec() { return codec_; }

 private:
  // A picture's file read and decoded, or where that stopped; made on any thread.
  struct Decoding {
    enum class Stop { None, NoFile, Unreadable, Undecodable } stop = Stop::None;
    std::filesystem::path file;
    std::string error;
    std::optional<DecodedImage> image;
  };
  // What reading pictures takes, copied into the jobs that decode ahead: they never touch the
  // Pictures, whose destructor calls them off or waits for them before the codec can go.
  struct Reader {
    ImageCodec* codec;
    std::filesystem::path dir;
    std::filesystem::path fileOf(const std::string& name) const;
    Decoding read(const std::string& name) const;
    // Each of them read, on the pool's threads side by side.
    std::vector<Decoding> readSideBySide(const std::vector<std::string>& names) const;
  };
  using Prefetched = std::map<std::string, Decoding>;

  std::filesystem::path fileOf(const std::string& name) const { return reader_.fileOf(name); }
  // Whether the picture is held, taking it back first from an object that still shows it.
  bool takeBack(const std::string& name);
  // The sprite of a finished decoding, or null with its log line; on the frame thread.
  SpriteRef made(const std::string& name, Decoding decoding);
  SpriteRef decode(const std::string& name) { return made(name, reader_.read(name)); }
  ImageCodec& codec_;
  Reader reader_;
  Log& log_;
  std::map<std::string, SpriteRef> cache_;  // held pictures, and the failed ones (null)
  std::map<std::string, std::weak_ptr<Sprite>> released_;
  size_t decodes_ = 0;
  std::map<std::string, bool> headers_;     // headerReadable's answers
  std::shared_ptr<Prefetched> prefetched_;  // written by prefetching_ until it has ended
  PoolTask prefetching_;
};

}  // namespace rr
