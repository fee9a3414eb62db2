// Hands each consumer of a texture (its GPU copy, the masked composites built from it) the region
// changed by applies since that consumer last looked. The texture gives its upload rectangle to one
// taker only; this is that taker, and it fans the rectangle out.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/draw/texture.h"

namespace rr {

class TextureChanges {
 public:
  // Takes the texture's applied changes, once per apply.
  void sync(const std::shared_ptr<Texture>& texture);
  // The regions (top-down rows) that `consumer` has not seen; the whole texture for a new consumer
  // or after a change of size. Call sync first.
  RectList take(const Texture& texture, uint64_t consumer);
  // Forgets a consumer on every texture.
  void dropConsumer(uint64_t consumer);
  // Forgets textures that no longer exist.
  void prune();
  // A fresh consumer id.
  uint64_t newConsumer() { return nextConsumer_++; }

 private:
  struct Record {
    std::weak_ptr<Texture> texture;
    uint64_t version = 0;
    uint64_t generation = 0;
    std::map<uint64_t, RectList> unseen;  // by consumer
  };
  std::unordered_map<uint64_t, Record> records_;
  uint64_t nextConsumer_ = 1;
};

}  // namespace rr
