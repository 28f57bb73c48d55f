#pragma once

// Contrast as the accessibility guidelines define it, and the colours of pictures: what the
// checks of text and of hazards against what lies under them share.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/Resources.h"

namespace test {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

inline double linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double luminance(const Rgba& c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
inline double contrast(const Rgba& a, const Rgba& b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// A colour with its alpha drawn over another.
inline Rgba over(const Rgba& top, const Rgba& below) {
  double a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a),
          top.b * a + below.b * (1 - a), a + below.a * (1 - a)};
}

// Average colours (alpha-weighted) and coverage of parts of pictures, each picture read once.
class Pictures {
 public:
  ~Pictures() {
    for (auto& [file, s] : surfaces_) SDL_FreeSurface(s);
  }
  // The middle 60% of a picture (a widget's picture, a hazard's).
  Rgba average(const kh::SpriteRef& sprite) {
    if (!sprite) return {1, 1, 1, 1};  // an image without a picture is a plain rectangle
    return region(sprite, 0.2, 0.2, 0.8, 0.8);
  }
  // The part between fractions of the width (x0..x1) and height (y0..y1, from the top).
  Rgba region(const kh::SpriteRef& sprite, double x0, double y0, double x1, double y1) {
    if (!sprite) return {1, 1, 1, 1};
    auto key = std::make_tuple(sprite->file.string(), x0, y0, x1, y1);
    auto [it, fresh] = cache_.try_emplace(key);
    if (fresh) it->second = read(sprite->file, x0, y0, x1, y1);
    return it->second;
  }

 private:
  SDL_Surface* surface(const std::filesystem::path& file) {
    auto [it, fresh] = surfaces_.try_emplace(file.string(), nullptr);
    if (fresh)
      if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
        it->second = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
      }
    return it->second;
  }
  Rgba read(const std::filesystem::path& file, double fx0, double fy0, double fx1, double fy1) {
    SDL_Surface* s = surface(file);
    if (!s) return {1, 1, 1, 1};
    const int x0 = int(fx0 * s->w), x1 = std::max(x0 + 1, int(fx1 * s->w));
    const int y0 = std::clamp(int(fy0 * s->h), 0, s->h - 1);
    const int y1 = std::clamp(std::max(y0 + 1, int(fy1 * s->h)), 1, s->h);
    Rgba sum;
    double n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        double a = p[3] / 255.0;
        sum.r += p[0] / 255.0 * a;
        sum.g += p[1] / 255.0 * a;
        sum.b += p[2] / 255.0 * a;
        sum.a += a;
        ++n;
      }
    if (sum.a <= 0) return {0, 0, 0, 0};
    return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n};
  }
  std::map<std::tuple<std::string, double, double, double, double>, Rgba> cache_;
  std::map<std::string, SDL_Surface*> surfaces_;
};

}  // namespace test
