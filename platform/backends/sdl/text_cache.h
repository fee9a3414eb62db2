// Text labels rasterised with SDL_ttf. SDL_ttf makes a new surface on every call, so each label's
// texture is kept until its text (or size, or alignment) changes; one font is opened per size.
// Labels are rasterised white and tinted when drawn, so a colour change costs nothing.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/draw/draw_list.h"

namespace rr {

class Log;

class TextCache {
 public:
  struct Label {
    SDL_Texture* texture = nullptr;  // null for empty text
    int width = 0, height = 0;
  };

  TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label's texture, rasterised again only when what it shows changed. Null without a font.
  const Label* get(const DrawText& text);
  // Ends a drawn frame: labels not drawn for a while are released.
  void endFrame();
  // How many times text has been rasterised so far.
  long long rasterisations() const { return rasterisations_; }

 private:
  struct Entry {
    std::string text;
    int size = 0;
    TextAlign align = TextAlign::Center;
    Label label;
    bool made = false;
    long long lastFrame = 0;
  };
  TTF_Font* font(int size);

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  Log& log_;
  bool ttf_ = false;
  bool warned_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<uint64_t, Entry> labels_;
  long long frame_ = 0;
  long long rasterisations_ = 0;
};

}  // namespace rr
