// A behaviour with a field of each kind a scene file can set, and two button handlers, for the
// tests of the scene loader: scene files written by a test set its fields, and the test reads
// them back from the loaded object.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace rr::test {

class Holder : public Behaviour {
 public:
  int n = 0;
  float f = 0;
  bool b = false;
  std::string s;
  ObjectRef other;
  Ref<Holder> peer;
  const Template* prefab = nullptr;
  std::vector<int> list;
  static void describe(ComponentInfo& info) {
    info.field("n", &Holder::n)
        .field("f", &Holder::f)
        .field("b", &Holder::b)
        .field("s", &Holder::s)
        .field("other", &Holder::other)
        .field("peer", &Holder::peer)
        .field("prefab", &Holder::prefab)
        .field("list", &Holder::list)
        .handler("Poke", &Holder::Poke)
        .handler("PokeWith", &Holder::PokeWith);
  }
  void Poke() { ++n; }
  void PokeWith(int v) { n += v; }
};

}  // namespace rr::test
