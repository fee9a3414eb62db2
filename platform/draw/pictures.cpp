#include "platform/draw/pictures.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resource_name.h"
#include "platform/core/workers.h"

namespace rr {

namespace {

// The header of a picture is read from this much of the start of its file; the rest is read only
// for a header that runs on past it (a JPEG with large metadata before its frame).
constexpr size_t kHeadBytes = 4096;

struct FileStart {
  std::vector<uint8_t> bytes;  // the first `most` bytes, or all of a shorter file
  uint64_t size = 0;           // of the whole file
};

std::optional<FileStart> readStart(const std::filesystem::path& file, size_t most) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff end = in.tellg();
  if (end < 0 || !in.seekg(0)) return std::nullopt;
  FileStart out;
  out.size = static_cast<uint64_t>(end);
  out.bytes.resize(static_cast<size_t>(std::min<uint64_t>(out.size, most)));
  in.read(reinterpret_cast<char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
  // A file that shrank meanwhile gives what it still had.
  out.bytes.resize(static_cast<size_t>(in.gcount()));
  return out;
}

std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& file) {
  std::optional<FileStart> all = readStart(file, SIZE_MAX);
  if (!all) return std::nullopt;
  return std::move(all->bytes);
}

}  // namespace

Pictures::Pictures(ImageCodec& codec, std::filesystem::path dir, Log& log)
    : codec_(codec), reader_{&codec, std::move(dir)}, log_(log) {}

Pictures::~Pictures() { prefetching_.callOff(); }

void Pictures::prefetch(std::function<std::vector<std::string>()> candidates) {
  if (!workersAvailable()) return;
  // What an earlier one decodes would be dropped unused.
  prefetching_.callOff();
  auto ahead = std::make_shared<Prefetched>();
  prefetched_ = ahead;
  auto work = [reader = reader_, candidates = std::move(candidates), ahead] {
    std::vector<std::string> names;
    try {
      names = candidates();
    } catch (const std::exception&) {
      // A scene file that cannot be read: its load finds the fault and says so.
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::erase_if(names, [&](const std::string& n) { return reader.fileOf(n).empty(); });
    std::vector<Decoding> decoded = reader.readSideBySide(names);
    for (size_t i = 0; i < names.size(); ++i) (*ahead)[names[i]] = std::move(decoded[i]);
  };
  prefetching_ = WorkerPool::shared().submit(WorkLane::Decode, std::move(work));
}

std::filesystem::path Pictures::Reader::fileOf(const std::string& name) const {
  if (!isResourceName(name)) return {};
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    std::filesystem::path p = dir / (name + ext);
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
  std::optional<FileStart> start;
  if (!file.empty()) start = readStart(file, kHeadBytes);
  std::string error;
  bool accepted = start && codec_.headerAccepted(start->bytes, start->size, &error);
  if (start && !accepted && start->bytes.size() < start->size) {
    // The header may run on past the start that was read.
    start = readStart(file, SIZE_MAX);
    error.clear();
    accepted = start && codec_.headerAccepted(start->bytes, start->size, &error);
  }
  if (!start) {
    log_.write("Picture \"" + name + "\": cannot read " +
               (file.empty() ? reader_.dir : file).string());
  } else if (!accepted) {
    log_.write("Picture \"" + name + "\": " + file.string() + ": " + error);
  } else {
    ok = true;
  }
  return ok;
}

bool Pictures::takeBack(const std::string& name) {
  if (cache_.count(name)) return true;
  auto it = released_.find(name);
  if (it == released_.end()) return false;
  SpriteRef alive = it->second.lock();
  released_.erase(it);
  if (!alive) return false;
  cache_[name] = std::move(alive);
  return true;
}

SpriteRef Pictures::get(const std::string& name) {
  // Failures are remembered too, so a missing picture is reported once.
  if (takeBack(name)) return cache_[name];
  SpriteRef sprite = decode(name);
  return cache_[name] = sprite;
}

std::vector<Pictures::Decoding> Pictures::Reader::readSideBySide(
    const std::vector<std::string>& names) const {
  std::vector<Decoding> decoded(names.size());
  forEachOnWorkers(names.size(), hardwareThreads(), [&](size_t i) { decoded[i] = read(names[i]); });
  return decoded;
}

Pictures::Decoding Pictures::Reader::read(const std::string& name) const {
  Decoding d;
  d.file = fileOf(name);
  if (d.file.empty()) {
    d.stop = Decoding::Stop::NoFile;
    return d;
  }
  std::optional<std::vector<uint8_t>> bytes = readFile(d.file);
  if (!bytes) {
    d.stop = Decoding::Stop::Unreadable;
    return d;
  }
  d.image = codec->decode(*bytes, &d.error);
  if (!d.image) d.stop = Decoding::Stop::Undecodable;
  return d;
}

SpriteRef Pictures::made(const std::string& name, Decoding d) {
  switch (d.stop) {
    case Decoding::Stop::NoFile:
      log_.write("Picture \"" + name + "\": no such picture (PNG or JPEG) in " +
                 reader_.dir.string());
      return nullptr;
    case Decoding::Stop::Unreadable:
      log_.write("Picture \"" + name + "\": cannot read " + d.file.string());
      return nullptr;
    case Decoding::Stop::Undecodable:
      ++decodes_;
      log_.write("Picture \"" + name + "\": " + d.file.string() + ": " + d.error);
      return nullptr;
    case Decoding::Stop::None:
      break;
  }
  ++decodes_;
  auto texture = std::make_shared<Texture>(0, 0);
  int w = d.image->width, h = d.image->height;
  texture->replace(w, h, std::move(d.image->rgba));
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
  prefetching_.wait();
  Prefetched ahead = prefetched_ ? std::move(*prefetched_) : Prefetched();
  prefetched_.reset();
  // Neither held nor still shown somewhere: taken from what was decoded ahead, or decoded now.
  std::vector<std::string> fresh, unread;
  for (const std::string& name : names)
    if (!takeBack(name)) fresh.push_back(name);
  std::map<std::string, Decoding> decoded;
  for (const std::string& name : fresh) {
    if (auto found = ahead.find(name); found != ahead.end())
      decoded[name] = std::move(found->second);
    else
      unread.push_back(name);
  }
  std::vector<Decoding> now = reader_.readSideBySide(unread);
  for (size_t i = 0; i < unread.size(); ++i) decoded[unread[i]] = std::move(now[i]);
  // In name order, as the log lines of decodes one after another would come.
  for (const std::string& name : fresh) cache_[name] = made(name, std::move(decoded[name]));
  returnFreedMemory();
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
