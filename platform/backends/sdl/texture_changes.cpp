#include "platform/backends/sdl/texture_changes.h"

#include <algorithm>

namespace rr {

namespace {
RectI whole(const Texture& t) { return {0, 0, t.width(), t.height()}; }

RectI clip(RectI r, const Texture& t) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, t.width()), y1 = std::min(r.y + r.h, t.height());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}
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
  RectI changed = texture->takeUploadRect();
  if (r.generation != texture->generation()) {
    changed = whole(*texture);
    r.generation = texture->generation();
  }
  for (auto& [consumer, rect] : r.unseen) rect = rect.united(changed);
  r.version = texture->version();
}

RectI TextureChanges::take(const Texture& texture, uint64_t consumer) {
  Record& r = records_[texture.uid()];
  auto [it, added] = r.unseen.try_emplace(consumer);
  if (added) return whole(texture);
  RectI out = clip(it->second, texture);
  it->second = {};
  return out;
}

void TextureChanges::dropConsumer(uint64_t consumer) {
  for (auto& [uid, r] : records_) r.unseen.erase(consumer);
}

void TextureChanges::prune() {
  std::erase_if(records_, [](const auto& kv) { return kv.second.texture.expired(); });
}

}  // namespace rr
