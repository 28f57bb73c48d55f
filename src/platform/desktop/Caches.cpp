/*
 * Turns picture files and strings into SDL textures and keeps them for later frames. A picture
 * goes from sprite to file to texture: get picks a density, load decodes and uploads the file, and
 * tinted may derive a coloured copy. A text goes through a font opened for its pixel size and
 * face, then waits in a map until endFrame finds it idle. Both caches hand out references into
 * std::map nodes: a picture's stays valid as long as its cache, a text's may end at the next
 * endFrame.
 */
#include "platform/desktop/Caches.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/Services.h"

namespace kh::desktop {

// A null renderer or a failed query counts as not software, and tinted then hands every picture
// back unchanged.
TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() {
  for (auto& [file, info] : textures_)
    if (info.texture) SDL_DestroyTexture(info.texture);
  for (auto& [key, info] : tinted_)
    if (info.texture) SDL_DestroyTexture(info.texture);
  for (auto& [key, info] : styled_)
    if (info.texture) SDL_DestroyTexture(info.texture);
}

const TextureInfo& TextureCache::get(const SpriteRef& sprite, float enlarge) {
  static const TextureInfo kNone;
  if (!sprite) return kNone;
  constexpr float kSlack = 1.05f;  // a little enlarging stays sharp enough
  int level = enlarge > 2 * kSlack ? 2 : enlarge > kSlack ? 1 : 0;
  if (level == 2 && sprite->file4x.empty()) level = 1;
  if (level == 1 && sprite->file2x.empty()) level = 0;
  // Keyed by the wanted level, not the density found, so a fallback is remembered too and later
  // calls skip the search. The pointers stay good because textures_ never erases an entry before
  // the cache goes.
  auto& quick = bySprite_[level];
  if (auto it = quick.find(sprite); it != quick.end()) return *it->second;
  // The 1x picture is loaded even when a denser one is wanted, as it is the answer if those fail.
  // The loop goes from the densest down and stops at the first that has a texture, since its
  // density is then no longer 1; 1 << l makes 2 of level 1 and 4 of level 2.
  const TextureInfo* info = &load(*sprite, sprite->file, 1);
  for (int l = level; l > 0 && info->density == 1; --l)
    if (const TextureInfo& hi = load(*sprite, l == 2 ? sprite->file4x : sprite->file2x, 1 << l);
        hi.texture)
      info = &hi;
  return *quick.emplace(sprite, info).first->second;
}

namespace {

// Whether every pixel of an ARGB8888 surface is fully opaque.
bool opaque(const SDL_Surface& s) {
  for (int y = 0; y < s.h; ++y) {
    // Rows are found by pitch, in bytes, because a surface may pad its rows beyond the width.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                                      size_t(y) * size_t(s.pitch));
    for (int x = 0; x < s.w; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
}

}  // namespace

// The file alone is the key, so the density given at its first load stays with it. A failure is
// stored as well, with a null texture, which keeps it from being read and logged again.
const TextureInfo& TextureCache::load(const SpriteAsset& sprite, const std::filesystem::path& file,
                                      int density) {
  auto it = textures_.find(file);
  if (it != textures_.end()) return it->second;
  TextureInfo info;
  info.density = density;
  ++loads_;
  PictureDecoder::Result ahead = decoder_ ? decoder_->take(file) : PictureDecoder::Result{};
  std::string error = std::move(ahead.error);
  // A taken result counts even when its surface is null: the decoder has already tried this file,
  // and its error text goes to the log below.
  SDL_Surface* loaded = ahead.taken ? ahead.surface : decodePicture(file);
  SDL_Surface* surface = loaded;
  if (loaded && loaded->format->format != SDL_PIXELFORMAT_ARGB8888) {
    // ARGB8888 is what the software renderer's fast alpha blitter takes.
    surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion made a new surface or failed with null; the source is released either way.
    SDL_FreeSurface(loaded);
  }
  if (surface) {
    info.opaque = opaque(*surface);
    info.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // Sizes are given in 1x pixels: a 2x file 200 wide reports 100. The lower bound matters for
    // tiny pictures, as 3 pixels at density 4 would give 0.
    info.width = std::max(1, surface->w / density);
    info.height = std::max(1, surface->h / density);
    SDL_FreeSurface(surface);
  }
  if (info.texture) {
    SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
  }
  if (!info.texture)
    log("Cannot load sprite '" + sprite.path + "' from " + file.string() + ": " +
        (error.empty() ? SDL_GetError() : error.c_str()));
  auto added = textures_.emplace(file, info).first;
  // Points at the map's own key, which does not move, so tinted can read the file again later.
  added->second.file = &added->first;
  return added->second;
}

// The bitwise AND is 255 only when all four channels are. The address of plain is part of the key,
// so it must be a lasting entry such as get returns, not a local copy.
const TextureInfo& TextureCache::tinted(const TextureInfo& plain, SDL_Color tint) {
  if (!software_ || !plain.texture || !plain.file || (tint.r & tint.g & tint.b & tint.a) == 255)
    return plain;
  auto key = std::make_tuple(&plain, tint.r, tint.g, tint.b, tint.a);
  if (auto it = tinted_.find(key); it != tinted_.end()) return it->second;
  int& made = tints_[&plain];
  // With kMaxTints at 4, a fifth new tint of the same picture gets plain back, while the four made
  // earlier are still found above.
  if (made >= kMaxTints) return plain;
  ++made;
  TextureInfo info = plain;
  info.texture = nullptr;
  info.opaque = plain.opaque && tint.a == 255;
  // The pixels are decoded anew because load frees its surface after the upload.
  if (SDL_Surface* loaded = decodePicture(*plain.file)) {
    if (SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0)) {
      // The renderer's own modulation: each channel times the tint over 255.
      const Uint32 m[4] = {tint.r, tint.g, tint.b, tint.a};
      for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                              size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x) {
          const Uint32 p = row[x];
          // Integer division rounds down: a channel of 200 under a tint of 128 becomes 25600 / 255
          // = 100, and a tint of 255 changes nothing.
          row[x] = (((p >> 24) * m[3] / 255) << 24) | ((((p >> 16) & 0xff) * m[0] / 255) << 16) |
                   ((((p >> 8) & 0xff) * m[1] / 255) << 8) | ((p & 0xff) * m[2] / 255);
        }
      }
      info.texture = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
    }
    SDL_FreeSurface(loaded);
  }
  if (info.texture) {
    SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
  } else {
    // Stored like a real copy, so the failed work is not repeated. The entry has another address
    // than plain but the same texture.
    info = plain;  // drawn tinted by the renderer
  }
  return tinted_.emplace(key, info).first->second;
}

namespace {

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  // The error_code overload returns false for an unreadable path instead of throwing.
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

// A font's file: the environment variable's file, else the first candidate that exists, else
// what fontconfig answers for the pattern if its file name starts as the font's do (fontconfig
// answers with its best substitute); empty when none is found.
std::filesystem::path findFont(const char* envVar, std::initializer_list<const char*> candidates,
                               const char* pattern, const char* filePrefix) {
  // A variable that names no existing file is passed over and the search goes on.
  if (const char* env = std::getenv(envVar); env && isFile(env)) return env;
  for (const char* c : candidates)
    if (isFile(c)) return c;
  std::filesystem::path found = fontconfigFile(pattern);
  // If Bebas Neue is not installed, fontconfig may answer with DejaVuSans.ttf; the prefix test
  // rejects that.
  if (isFile(found) && found.filename().string().starts_with(filePrefix)) return found;
  return {};
}

}  // namespace

std::filesystem::path findFontFile() {
  return findFont("KAGEHOP_FONT",
                  {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                   "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                   "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
                   "/usr/local/share/fonts/DejaVuSans.ttf"},
                  "DejaVu Sans", "DejaVuSans");
}

std::filesystem::path findDisplayFontFile() {
  std::filesystem::path f = findFont("KAGEHOP_DISPLAY_FONT",
                                     {"/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf",
                                      "/usr/share/fonts/OTF/BebasNeue-Regular.otf",
                                      "/usr/share/fonts/bebas-neue/BebasNeue-Regular.otf",
                                      "/usr/local/share/fonts/BebasNeue-Regular.otf"},
                                     "Bebas Neue:style=Regular", "BebasNeue");
  return f.empty() ? findFontFile() : f;
}

// Both files are looked up once, here. Only the body font decides available(), so a display font
// alone draws nothing.
TextCache::TextCache(SDL_Renderer* renderer)
    : renderer_(renderer), fontFile_(findFontFile()), displayFile_(findDisplayFontFile()) {
  if (fontFile_.empty())
    log("No DejaVu Sans font found (install fonts-dejavu-core, or set KAGEHOP_FONT to a .ttf "
        "file); texts are not drawn");
}

// Fonts have to be closed while SDL_ttf is still running; DesktopBackend::close resets the drawer
// before it calls TTF_Quit.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.info.texture) SDL_DestroyTexture(e.info.texture);
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

// When the display file does not open, the body font is stored under the display key, so the bad
// file is not tried again while that font stays open. A null result is not stored.
TTF_Font* TextCache::font(int pixelSize, TextFont face) {
  std::pair<int, int> key{pixelSize, int(face)};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::filesystem::path& file =
      face == TextFont::Display && !displayFile_.empty() ? displayFile_ : fontFile_;
  TTF_Font* f = TTF_OpenFont(file.string().c_str(), pixelSize);
  if (!f && file != fontFile_) f = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
  if (!f && !warned_) {
    log("Cannot open font " + file.string() + ": " + TTF_GetError());
    warned_ = true;
  }
  if (f) fonts_.emplace(key, f);
  return f;
}

const TextureInfo& TextCache::get(const std::string& text, int pixelSize, TextAlign align,
                                  TextFont face) {
  static const TextureInfo kNone;
  if (text.empty() || !available() || pixelSize <= 0) return kNone;
  // Capped before the key is made, so sizes 600 and 900 share one entry at 512.
  pixelSize = std::min(pixelSize, 512);
  Key key{text, pixelSize, int(align), int(face)};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry e;
    if (TTF_Font* f = font(pixelSize, face)) {
      // Set before each rendering because texts of every alignment share the font of their size
      // and face.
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
    // Stored even when rendering failed, so the text is not tried again until its entry is
    // dropped.
    it = entries_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.info;
}

void TextCache::pin(const std::string& text, int pixelSize, TextAlign align, TextFont face) {
  if (text.empty() || pixelSize <= 0) return;
  get(text, pixelSize, align, face);
  // The key needs the same cap of 512 as in get, or a larger size would not be found. Without a
  // font, get adds no entry and nothing is pinned.
  auto it = entries_.find(Key{text, std::min(pixelSize, 512), int(align), int(face)});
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

// Nothing is dropped here; texts long undrawn go at the next endFrame.
void TextCache::unpinAll() {
  for (auto& [key, e] : entries_) e.pinned = false;
}

void TextCache::endFrame() {
  // Counted up first, so a text drawn in this frame has an idle of 1. One last used at frame 10
  // goes when frame_ reaches 101, an idle of 91.
  ++frame_;
  // Measured once before the sweep: when over the limit, every unpinned text not drawn in this
  // frame goes, not just the surplus. Pinned and just drawn texts stay, even above kMaxEntries.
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
  // Size and face must both match, so a body text does not keep the display font of its size open.
  // Finished textures do not need their font, and font() opens it again on demand.
  for (auto f = fonts_.begin(); f != fonts_.end();) {
    bool used = std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
      return std::get<1>(e.first) == f->first.first && std::get<3>(e.first) == f->first.second;
    });
    if (used) {
      ++f;
    } else {
      TTF_CloseFont(f->second);
      f = fonts_.erase(f);
    }
  }
}

}  // namespace kh::desktop
