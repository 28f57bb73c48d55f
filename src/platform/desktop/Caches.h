#pragma once

// Textures of the desktop renderer: pictures by file, and rendered texts.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/Components.h"
#include "platform/desktop/Prefetch.h"

namespace kh::desktop {

// A texture and its size in pixels of the 1x picture (a 2x texture holds twice as many).
struct TextureInfo {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  int density = 1;      // texture pixels per picture pixel
  bool opaque = false;  // no pixel lets anything through: drawn unfaded, it needs no blending
  const std::filesystem::path* file = nullptr;  // the picture's file (pictures only)
};

// Pictures loaded once per file; a file that fails to load gives no texture (logged once).
// Pictures are sampled smoothly, so a picture drawn at another size than its own stays clean.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a sprite, or an empty one when it has none or cannot be loaded: the
  // picture of the lowest density (1, 2 or 4) that covers `enlarge` (screen pixels per 1x
  // picture pixel), or its densest one. A denser file that fails to load falls back.
  const TextureInfo& get(const SpriteRef& sprite, float enlarge = 1);
  // The picture with a colour (and alpha) multiplied into its pixels, for the software
  // renderer, which blends a tinted copy several times slower than a plain one; `plain` where the
  // renderer tints for free, for white, and past a few tints of one picture (a colour that
  // keeps changing is left to the renderer).
  const TextureInfo& tinted(const TextureInfo& plain, SDL_Color tint);
  // Files read so far (each file is read at most once).
  int loads() const { return loads_; }
  // Draws every texture once into a corner (the frame's clear covers it), so that a driver
  // that sends pictures to the display's memory at their first use does it now.
  void warm();
  // Pictures decoded ahead are taken from here while it is set.
  void setDecoder(PictureDecoder* decoder) { decoder_ = decoder; }

 private:
  SDL_Renderer* renderer_;
  bool software_ = false;
  std::map<std::tuple<const TextureInfo*, Uint8, Uint8, Uint8, Uint8>, TextureInfo> tinted_;
  std::map<const TextureInfo*, int> tints_;  // tinted copies made of each picture
  static constexpr int kMaxTints = 4;
  std::map<std::filesystem::path, TextureInfo> textures_;
  // A quick way from a sprite to its texture; holding the sprite keeps its address unique.
  std::unordered_map<SpriteRef, const TextureInfo*> bySprite_[3];  // by density 1, 2, 4
  int loads_ = 0;
  PictureDecoder* decoder_ = nullptr;
  const TextureInfo& load(const SpriteAsset& sprite, const std::filesystem::path& file,
                          int density);
};

// The font file of the game's body text (DejaVu Sans), or an empty path when none is found.
std::filesystem::path findFontFile();
// The font file of titles and numbers (Bebas Neue, KAGEHOP_DISPLAY_FONT overrides), or the body
// font's when it is not installed.
std::filesystem::path findDisplayFontFile();

// Rendered texts, kept while they are drawn: a text is rendered again only when its string,
// size or alignment changes. Colour and alpha are applied when drawing, so a fading text
// keeps its texture. Entries not drawn for a while are dropped.
class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when no font was found (texts are then skipped; logged once).
  bool available() const { return !fontFile_.empty(); }
  // The texture of a string at a pixel size, lines aligned as asked; empty for "".
  const TextureInfo& get(const std::string& text, int pixelSize, TextAlign align,
                         TextFont face = TextFont::Body);
  // Renders a text ahead of its first showing and keeps it until unpinAll (a scene's texts,
  // rendered at its load, so that a panel opening later renders nothing).
  void pin(const std::string& text, int pixelSize, TextAlign align,
           TextFont face = TextFont::Body);
  void unpinAll();
  // Draws the kept texts once into a corner (see TextureCache::warm).
  void warm();
  // Ends a drawn frame: drops the entries not used for kKeepFrames frames (unless pinned).
  void endFrame();

  int builds() const { return builds_; }              // textures rendered so far
  size_t fontSizes() const { return fonts_.size(); }  // font sizes open now
  size_t size() const { return entries_.size(); }

  static constexpr uint64_t kKeepFrames = 90;
  static constexpr size_t kMaxEntries = 1024;

 private:
  struct Entry {
    TextureInfo info;
    uint64_t lastUsed = 0;
    bool pinned = false;
  };
  using Key = std::tuple<std::string, int, int, int>;
  TTF_Font* font(int pixelSize, TextFont face);

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_, displayFile_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
  uint64_t frame_ = 0;
  int builds_ = 0;
  bool warned_ = false;
};

}  // namespace kh::desktop
