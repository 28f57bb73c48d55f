// Pictures in a look: recoloured through the look's matrix and ringed (TextureCache::styled).
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/desktop/Caches.h"

namespace kh::desktop {

namespace {

using presentation::Rim;
using presentation::SpriteLook;

// The highlight ring that stands for a look's rim (a blink under reduced motion).
constexpr float kOutlineWidth = 3;

// Alpha goes in the top byte and blue in the lowest. Each channel is clamped first, so a value out
// of range cannot spill into its neighbour, and then rounded: 0.5 gives 127.5 and so 128.
Uint32 packed(Color c) {
  auto b = [](float v) { return Uint32(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.a) << 24 | b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

// The inverse of packed: a byte divided by 255, multiplied back and rounded gives the same byte.
Color unpacked(Uint32 p) {
  return {float((p >> 16) & 0xff) / 255.0f, float((p >> 8) & 0xff) / 255.0f,
          float(p & 0xff) / 255.0f, float(p >> 24) / 255.0f};
}

// Straight-alpha "a over b".
Color over(Color a, Color b) {
  // Half-opaque red over opaque blue gives alpha 0.5 + 1 * 0.5 = 1 and equal parts of both.
  // Colours are weighted by their alphas and divided by the result's, hence the early return when
  // that is zero.
  float alpha = a.a + b.a * (1 - a.a);
  if (alpha <= 0) return {0, 0, 0, 0};
  auto mix = [&](float x, float y) { return (x * a.a + y * b.a * (1 - a.a)) / alpha; };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), alpha};
}

// Distances (in pixels, chamfer 3-4) from each pixel to the nearest one at least half opaque.
std::vector<float> distances(const std::vector<Color>& px, int w, int h) {
  // Larger than any real distance, yet low enough that adding a step's cost cannot overflow an
  // int. A picture without a half-opaque pixel keeps this value throughout.
  constexpr int kFar = 1 << 28;
  std::vector<int> d(size_t(w) * size_t(h), kFar);
  for (size_t i = 0; i < d.size(); ++i)
    if (px[i].a >= 0.5f) d[i] = 0;
  auto at = [&](int x, int y) -> int& { return d[size_t(y) * size_t(w) + size_t(x)]; };
  auto relax = [&](int x, int y, int nx, int ny, int cost) {
    if (nx >= 0 && ny >= 0 && nx < w && ny < h) at(x, y) = std::min(at(x, y), at(nx, ny) + cost);
  };
  // This pass carries distances from the left and from the row above; the second runs backwards
  // and carries them from the right and from the row below. The loop directions matter, as each
  // pixel builds on neighbours already updated in the same pass.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      relax(x, y, x - 1, y, 3);
      relax(x, y, x, y - 1, 3);
      relax(x, y, x - 1, y - 1, 4);
      relax(x, y, x + 1, y - 1, 4);
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, x + 1, y, 3);
      relax(x, y, x, y + 1, 3);
      relax(x, y, x + 1, y + 1, 4);
      relax(x, y, x - 1, y + 1, 4);
    }
  std::vector<float> out(d.size());
  // A straight step costs 3 and a diagonal one 4, so dividing by 3 gives pixels: two across and
  // one down is 3 + 4 = 7, or 2.33 against a true 2.24.
  for (size_t i = 0; i < d.size(); ++i) out[i] = float(d[i]) / 3.0f;
  return out;
}

// Distances beyond a circle round the picture's solid pixels, about its centre.
std::vector<float> roundDistances(const std::vector<Color>& px, int w, int h) {
  // The padding is equal on all sides, so this is also the centre of the unpadded picture. The
  // radius reaches the centre of the farthest solid pixel, and everything within it gets distance
  // 0.
  const float cx = float(w) / 2, cy = float(h) / 2;
  float r = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (px[size_t(y) * size_t(w) + size_t(x)].a >= 0.5f)
        r = std::max(r, std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy));
  std::vector<float> out(px.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out[size_t(y) * size_t(w) + size_t(x)] =
          std::max(0.0f, std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - r);
  return out;
}

// The pixels of a picture in a look, widened by pad on each side for its rings.
std::vector<Color> styledPixels(SDL_Surface& s, const SpriteLook* look, const Rim& rim, int pad,
                                float density) {
  const int w = s.w + 2 * pad, h = s.h + 2 * pad;
  std::vector<Color> px(size_t(w) * size_t(h), Color{0, 0, 0, 0});
  for (int y = 0; y < s.h; ++y) {
    // Rows are stepped by the pitch, which may exceed four bytes times the width. Pixels are read
    // as whole words, so the surface has to be ARGB8888.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                                      size_t(y) * size_t(s.pitch));
    for (int x = 0; x < s.w; ++x) {
      Color c = unpacked(row[x]);
      if (look) c = presentation::recoloured(*look, c);
      px[size_t(y + pad) * size_t(w) + size_t(x + pad)] = c;
    }
  }
  if (!rim.any()) return px;
  const std::vector<float> d = rim.round ? roundDistances(px, w, h) : distances(px, w, h);
  const float inner = rim.innerWidth * density, outer = inner + rim.outerWidth * density;
  for (size_t i = 0; i < px.size(); ++i) {
    // The ring under the pixel, its outer edge smoothed over a pixel.
    Color ring{0, 0, 0, 0};
    // With the outer edge at 6, a distance of 5.5 gets the outer colour in full, 6 gets half its
    // alpha and 6.5 nothing.
    if (d[i] < inner && rim.inner.a > 0 && rim.innerWidth > 0)
      ring = rim.inner;
    else if (d[i] < outer + 0.5f && rim.outer.a > 0 && rim.outerWidth > 0)
      ring = {rim.outer.r, rim.outer.g, rim.outer.b,
              rim.outer.a * std::clamp(outer + 0.5f - d[i], 0.0f, 1.0f)};
    if (rim.round && px[i].a >= 0.5f) continue;  // inside the circle the picture shows alone
    px[i] = over(px[i], ring);
  }
  return px;
}

}  // namespace

const TextureInfo& TextureCache::styled(const TextureInfo& plain, const SpriteLook* look,
                                        Color outline, bool rim) {
  const bool recolour = look && look->recolour;
  Rim rings = rim && look ? look->rim : Rim{};
  // An outline replaces the look's rim instead of adding to it: one inner ring that follows the
  // picture's shape.
  if (outline.a > 0) rings = {outline, {0, 0, 0, 0}, kOutlineWidth, 0, false};
  if (!plain.texture || !plain.file || (!recolour && !rings.any())) return plain;
  if (looksSerial_ != presentation::looksSerial()) {
    for (auto& [key, info] : styled_)
      if (info.texture) SDL_DestroyTexture(info.texture);
    styled_.clear();
    looksSerial_ = presentation::looksSerial();
  }
  StyleKey key{&plain, recolour ? look : nullptr, outline.a > 0 ? packed(outline) : 0, rings.any()};
  if (auto it = styled_.find(key); it != styled_.end()) return it->second;
  TextureInfo info = plain;
  info.texture = nullptr;
  info.opaque = false;
  const float density = float(plain.density);
  // The extra pixel leaves room for the smoothed edge. An outline of 3 at density 2 needs 6 + 1 =
  // 7 pixels on each side, stored below as a pad of 7 / 2 = 3.5.
  const int pad =
      rings.any() ? int(std::ceil((rings.innerWidth + rings.outerWidth) * density)) + 1 : 0;
  if (SDL_Surface* loaded = decodePicture(*plain.file)) {
    if (SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0)) {
      std::vector<Color> px = styledPixels(*s, recolour ? look : nullptr, rings, pad, density);
      const int w = s->w + 2 * pad, h = s->h + 2 * pad;
      if (SDL_Surface* out =
              SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        for (int y = 0; y < h; ++y) {
          auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                                size_t(y) * size_t(out->pitch));
          for (int x = 0; x < w; ++x) row[x] = packed(px[size_t(y) * size_t(w) + size_t(x)]);
        }
        // The texture gets its own copy of the pixels, so the surface can be freed at once.
        info.texture = SDL_CreateTextureFromSurface(renderer_, out);
        SDL_FreeSurface(out);
      }
      SDL_FreeSurface(s);
    }
    SDL_FreeSurface(loaded);
  }
  if (info.texture) {
    SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(info.texture, SDL_ScaleModeLinear);
    info.pad = float(pad) / density;
    info.file = nullptr;  // a copy of its own, which tinted() leaves alone
  } else {
    info = plain;  // drawn as it is
  }
  return styled_.emplace(key, info).first->second;
}

}  // namespace kh::desktop
