/*
 * Collects each texture's changed rectangles once and keeps a separate unseen list for every
 * consumer. Syncing adds new changes to all those lists; taking hands one list over and empties
 * it, so consumers can look at different times.
 */
#include "platform/backends/sdl/texture_changes.h"

#include <algorithm>

namespace rr {

namespace {
RectI whole(const Texture& t) { return {0, 0, t.width(), t.height()}; }
}  // namespace

void TextureChanges::sync(const std::shared_ptr<Texture>& texture) {
  auto [it, added] = records_.try_emplace(texture->uid());
  Record& r = it->second;
  if (added) {
    r.texture = texture;
    r.version = texture->version();
    r.generation = texture->generation();
    texture->takeUploadRect();  // a new consumer starts from the whole texture anyway
    return;
  }
  if (r.version == texture->version()) return;
  RectList changed = texture->takeUploadRects();
  // Rectangles from before a new generation no longer fit, so the whole texture replaces them.
  if (r.generation != texture->generation()) {
    changed = whole(*texture);
    r.generation = texture->generation();
  }
  for (auto& [consumer, rects] : r.unseen) rects.add(changed);
  r.version = texture->version();
}

RectList TextureChanges::take(const Texture& texture, uint64_t consumer) {
  Record& r = records_[texture.uid()];
  auto [it, added] = r.unseen.try_emplace(consumer);
  // The first take registers the consumer with an empty list, which later syncs fill.
  if (added) return whole(texture);
  RectList out = std::move(it->second);
  it->second.clear();
  out.clip(texture.width(), texture.height());
  return out;
}

void TextureChanges::dropConsumer(uint64_t consumer) {
  for (auto& [uid, r] : records_) r.unseen.erase(consumer);
}

void TextureChanges::prune() {
  std::erase_if(records_, [](const auto& kv) { return kv.second.texture.expired(); });
}

}  // namespace rr
