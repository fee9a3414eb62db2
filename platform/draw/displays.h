// Field drawing components: the picture display and the sprite mask.
#pragma once

#include "platform/draw/sprite.h"
#include "platform/scene/object.h"

namespace rr {

enum class MaskInteraction { None, VisibleInsideMask };

// Shows one sprite at the object's world transform; drawn by z, larger z first.
class SpriteRenderer : public Component {
 public:
  const SpriteRef& sprite() const { return sprite_; }
  void setSprite(SpriteRef s) { sprite_ = std::move(s); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  MaskInteraction maskInteraction() const { return mask_; }
  void setMaskInteraction(MaskInteraction m) { mask_ = m; }
  // The material's main texture; the sprite's own texture is what is drawn.
  void setMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }

 private:
  SpriteRef sprite_;
  bool enabled_ = true;
  Color color_{1, 1, 1, 1};
  MaskInteraction mask_ = MaskInteraction::None;
  std::shared_ptr<Texture> mainTexture_;
};

// Displays marked VisibleInsideMask show only where this mask's picture is at least as opaque as
// the cut-off. The mask itself is not drawn.
class SpriteMask : public Component {
 public:
  const SpriteRef& sprite() const { return sprite_; }
  void setSprite(SpriteRef s) { sprite_ = std::move(s); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  float alphaCutoff() const { return cutoff_; }
  void setAlphaCutoff(float c) { cutoff_ = c; }
  void setMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }

 private:
  SpriteRef sprite_;
  bool enabled_ = true;
  float cutoff_ = 0.5f;
  std::shared_ptr<Texture> mainTexture_;
};

}  // namespace rr
