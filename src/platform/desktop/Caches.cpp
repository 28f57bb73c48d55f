#include "platform/desktop/Caches.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/Services.h"

namespace kh::desktop {

TextureCache::~TextureCache() {
  for (auto& [file, info] : textures_)
    if (info.texture) SDL_DestroyTexture(info.texture);
}

const TextureInfo& TextureCache::get(const SpriteRef& sprite) {
  static const TextureInfo kNone;
  if (!sprite) return kNone;
  if (auto quick = bySprite_.find(sprite); quick != bySprite_.end()) return *quick->second;
  auto it = textures_.find(sprite->file);
  if (it != textures_.end()) return *bySprite_.emplace(sprite, &it->second).first->second;
  TextureInfo info;
  ++loads_;
  if (SDL_Surface* loaded = IMG_Load(sprite->file.string().c_str())) {
    // ARGB8888 is what the software renderer's fast alpha blitter takes.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (surface) {
      info.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      info.width = surface->w;
      info.height = surface->h;
      SDL_FreeSurface(surface);
    }
    if (info.texture) SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
  }
  if (!info.texture)
    log("Cannot load sprite '" + sprite->path + "' from " + sprite->file.string() + ": " +
        SDL_GetError());
  const TextureInfo& stored = textures_.emplace(sprite->file, info).first->second;
  bySprite_.emplace(sprite, &stored);
  return stored;
}

namespace {

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Asks fontconfig for the file of a font family; empty when fc-match is missing or fails.
std::filesystem::path fontconfigFile(const char* family) {
  std::string command = std::string("fc-match -f '%{file}' '") + family + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  std::array<char, 256> buf;
  while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  pclose(pipe);
  return out;
}

}  // namespace

std::filesystem::path findFontFile() {
  if (const char* env = std::getenv("KAGEHOP_FONT"); env && isFile(env)) return env;
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
  };
  for (const char* c : kCandidates)
    if (isFile(c)) return c;
  std::filesystem::path found = fontconfigFile("DejaVu Sans");
  // fontconfig answers with its best substitute; take it only if it is the font asked for.
  if (isFile(found) && found.filename().string().starts_with("DejaVuSans")) return found;
  return {};
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer), fontFile_(findFontFile()) {
  if (fontFile_.empty())
    log("No DejaVu Sans font found (install fonts-dejavu-core, or set KAGEHOP_FONT to a .ttf "
        "file); texts are not drawn");
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.info.texture) SDL_DestroyTexture(e.info.texture);
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextCache::font(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
  if (!f && !warned_) {
    log("Cannot open font " + fontFile_.string() + ": " + TTF_GetError());
    warned_ = true;
  }
  if (f) fonts_.emplace(pixelSize, f);
  return f;
}

const TextureInfo& TextCache::get(const std::string& text, int pixelSize, TextAlign align) {
  static const TextureInfo kNone;
  if (text.empty() || !available() || pixelSize <= 0) return kNone;
  pixelSize = std::min(pixelSize, 512);
  Key key{text, pixelSize, int(align)};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry e;
    if (TTF_Font* f = font(pixelSize)) {
      TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_CENTER);
      // White glyphs: the widget's colour is applied as a colour and alpha modulation.
      // Lines break only at '\n'; a long line runs past its rectangle.
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255}, 0);
      if (s) {
        e.info.texture = SDL_CreateTextureFromSurface(renderer_, s);
        e.info.width = s->w;
        e.info.height = s->h;
        SDL_FreeSurface(s);
        if (e.info.texture) SDL_SetTextureBlendMode(e.info.texture, SDL_BLENDMODE_BLEND);
      }
      ++builds_;
    }
    it = entries_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.info;
}

void TextCache::pin(const std::string& text, int pixelSize, TextAlign align) {
  if (text.empty() || pixelSize <= 0) return;
  get(text, pixelSize, align);
  auto it = entries_.find(Key{text, std::min(pixelSize, 512), int(align)});
  if (it != entries_.end()) it->second.pinned = true;
}

namespace {
void warmTexture(SDL_Renderer* renderer, SDL_Texture* texture) {
  SDL_Rect corner{0, 0, 1, 1};
  if (texture) SDL_RenderCopy(renderer, texture, nullptr, &corner);
}
}  // namespace

void TextureCache::warm() {
  for (const auto& [file, info] : textures_) warmTexture(renderer_, info.texture);
}

void TextCache::warm() {
  for (const auto& [key, e] : entries_) warmTexture(renderer_, e.info.texture);
}

void TextCache::unpinAll() {
  for (auto& [key, e] : entries_) e.pinned = false;
}

void TextCache::endFrame() {
  ++frame_;
  bool full = entries_.size() > kMaxEntries;
  for (auto it = entries_.begin(); it != entries_.end();) {
    uint64_t idle = frame_ - it->second.lastUsed;
    if (!it->second.pinned && (idle > kKeepFrames || (full && idle > 1))) {
      if (it->second.info.texture) SDL_DestroyTexture(it->second.info.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // A font size that no kept text uses any more is closed (a window resize, a size seen once).
  if (frame_ % 30 != 0) return;
  for (auto f = fonts_.begin(); f != fonts_.end();) {
    bool used = std::any_of(entries_.begin(), entries_.end(),
                            [&](const auto& e) { return std::get<1>(e.first) == f->first; });
    if (used) {
      ++f;
    } else {
      TTF_CloseFont(f->second);
      f = fonts_.erase(f);
    }
  }
}

}  // namespace kh::desktop
