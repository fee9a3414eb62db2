// The context a behaviour runs in: the one way from game code to the engine's services. The
// engine implements it; behaviours reach it through Component::context(). It names its parts
// only, so that a behaviour includes the headers of just the parts it uses.
#pragma once

#include <cstdint>

namespace rr {

class World;
class Audio;
class SettingsStore;
class Input;
class Random;
class Log;
class Services;
class Routines;
class Physics;
class Pictures;
class AdNetwork;

class Context {
 public:
  // Objects, lookups, template copies, scene loads and unloads.
  virtual World& world() = 0;
  virtual Audio& audio() = 0;
  virtual SettingsStore& store() = 0;
  virtual Input& input() = 0;
  // The one seedable generator of the run.
  virtual Random& random() = 0;
  // Frames completed so far; the frame's duration is Services::deltaTime().
  virtual int64_t frameIndex() const = 0;
  virtual Log& log() = 0;
  // Application services: frame rate, quit, screen size, data folder, files, date, permissions,
  // screen captures.
  virtual Services& services() = 0;
  virtual Routines& routines() = 0;
  // Pairs of colliders whose contacts are ignored.
  virtual Physics& physics() = 0;
  // Picture resources by name (the stored photo replaces one at run time).
  virtual Pictures& pictures() = 0;
  // The advertising SDK, or null in a run without ads.
  virtual AdNetwork* ads() = 0;

 protected:
  ~Context() = default;
};

}  // namespace rr
