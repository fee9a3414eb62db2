// Small open-addressing hash tables for the physics step, kept from frame to frame: clearing one
// keeps its memory, and a lookup is a few probes in one flat array. A key equal to Key{} marks an
// empty slot and is never stored (collider uids start at 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rr {

template <class Key, class Value, class Hash>
class FlatHashMap {
 public:
  void clear() {
    if (size_ == 0) return;
    for (Slot& s : slots_) s.key = Key{};
    size_ = 0;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Inserts or overwrites.
  void set(const Key& key, const Value& value) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    Slot& s = find(key);
    if (!(s.key == key)) {
      s.key = key;
      ++size_;
    }
    s.value = value;
  }
  const Value* get(const Key& key) const {
    if (slots_.empty()) return nullptr;
    const Slot& s = const_cast<FlatHashMap*>(this)->find(key);
    return s.key == key ? &s.value : nullptr;
  }
  bool contains(const Key& key) const { return get(key) != nullptr; }

  // Keeps only the entries for which `keep(key, value)` holds.
  template <class Keep>
  void retain(Keep keep) {
    std::vector<std::pair<Key, Value>> kept;
    for (const Slot& s : slots_)
      if (!(s.key == Key{}) && keep(s.key, s.value)) kept.emplace_back(s.key, s.value);
    if (kept.size() == size_) return;
    clear();
    for (auto& [k, v] : kept) set(k, v);
  }
  template <class Visit>
  void forEach(Visit visit) const {
    for (const Slot& s : slots_)
      if (!(s.key == Key{})) visit(s.key, s.value);
  }

 private:
  struct Slot {
    Key key{};
    Value value{};
  };
  Slot& find(const Key& key) {
    size_t mask = slots_.size() - 1;
    for (size_t i = Hash{}(key) & mask;; i = (i + 1) & mask)
      if (slots_[i].key == key || slots_[i].key == Key{}) return slots_[i];
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    size_ = 0;
    for (const Slot& s : old)
      if (!(s.key == Key{})) set(s.key, s.value);
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

struct MixUid {
  size_t operator()(uint64_t v) const {
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<size_t>(v);
  }
};

struct MixUidPair {
  size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
    return MixUid{}(p.first * 0x9e3779b97f4a7c15ULL + p.second);
  }
};

}  // namespace rr
