/*
 * Paints small RGBA pictures from shapes. A shape is a function that says whether a point in pixel
 * coordinates lies inside, and a picture asks it about points of each pixel to get a coverage from
 * 0 to 1. That coverage scales the alpha of the paint, which is blended over what is there, so
 * edges come out soft and later fills lie on top of earlier ones. Colours stay as floats with
 * alpha not multiplied in until bytes() rounds them.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kSamples = 4;  // per axis

float segmentDistance(P p, P a, P b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len2 = dx * dx + dy * dy;
  // A segment of length 0 would divide by zero; t = 0 measures to a instead, so a capsule with
  // equal ends is a circle.
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Source-over blending with the colour divided by the resulting alpha again. An opaque source
// covering a quarter of a clear pixel gives alpha 0.25 and the source's full colour, so soft edges
// do not darken.
Rgba over(Rgba dst, Rgba src, float cover) {
  float sa = src.a * cover;
  float a = sa + dst.a * (1 - sa);
  if (a <= 0) return {0, 0, 0, 0};
  auto ch = [&](float s, float d) { return (s * sa + d * dst.a * (1 - sa)) / a; };
  return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
}

// Dots of the digits 0..9, 3 wide and 5 high, a row in each 3 bits.
constexpr uint16_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
}  // namespace

Rgba hsv(float h, float s, float v, float a) {
  h = h - std::floor(h);
  float f = h * 6;
  // The hue wraps at 1, so -0.25 is 0.75. A tiny negative hue can round to exactly 1 and make f 6,
  // which the modulo sends back to sector 0.
  int i = int(f) % 6;
  float t = f - std::floor(f);
  float p = v * (1 - s), q = v * (1 - s * t), u = v * (1 - s * (1 - t));
  switch (i) {
    case 0:
      return {v, u, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, u, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {u, p, v, a};
    default:
      return {v, p, q, a};
  }
}

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Shape circle(P c, float r) {
  return [=](float x, float y) { return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r; };
}

Shape ellipse(P c, float rx, float ry) {
  return [=](float x, float y) {
    float dx = (x - c.x) / rx, dy = (y - c.y) / ry;
    return dx * dx + dy * dy <= 1;
  };
}

Shape ring(P c, float inner, float outer) {
  return [=](float x, float y) {
    float d2 = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
    return d2 <= outer * outer && d2 >= inner * inner;
  };
}

Shape box(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

// Clamps the point to the box shrunk by r and asks whether it is within r of that. For a box from
// 0 to 10 with r 2, (1, 1) is inside at squared distance 2, and (0.5, 0.5) is outside at 4.5. r
// must be at most half the shorter side, or the clamp bounds cross.
Shape roundBox(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

Shape polygon(std::vector<P> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const P &a = pts[i], &b = pts[j];
      // Even-odd rule: each edge crossed to the right of the point flips the answer. Testing one
      // end with > and comparing skips horizontal edges, so b.y - a.y is not 0 in the division.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
}

Shape capsule(P a, P b, float r) {
  return [=](float x, float y) { return segmentDistance({x, y}, a, b) <= r; };
}

// Outer and inner points alternate, 2 * n in all. turn is in whole turns, and 0 puts the first tip
// at c.y - outer, towards row 0.
Shape star(P c, float outer, float inner, int n, float turn) {
  std::vector<P> pts;
  for (int i = 0; i < 2 * n; ++i) {
    float ang = (turn + float(i) / float(2 * n)) * 2 * kPi;
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({c.x + r * std::sin(ang), c.y - r * std::cos(ang)});
  }
  return polygon(std::move(pts));
}

float Picture::coverage(const Shape& shape, int x, int y) const {
  // Corners and centre agree: the pixel is wholly in or out (shapes are wider than a pixel).
  float fx = float(x), fy = float(y);
  bool c = shape(fx + 0.5f, fy + 0.5f);
  if (shape(fx, fy) == c && shape(fx + 1, fy) == c && shape(fx, fy + 1) == c &&
      shape(fx + 1, fy + 1) == c)
    return c ? 1.0f : 0.0f;
  // An edge pixel is sampled on a 4 by 4 grid, so its coverage is a multiple of 1/16.
  int in = 0;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx)
      in +=
          shape(float(x) + (float(sx) + 0.5f) / kSamples, float(y) + (float(sy) + 0.5f) / kSamples);
  return float(in) / float(kSamples * kSamples);
}

void Picture::fill(const Shape& shape, Rgba c) {
  fill(shape, [c](float, float) { return c; });
}

// The paint is asked once per pixel, at its centre; only the shape's edge is sampled more finely.
void Picture::fill(const Shape& shape, const std::function<Rgba(float, float)>& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (float cov = coverage(shape, x, y); cov > 0) {
        Rgba& d = px_[size_t(y) * size_t(w_) + size_t(x)];
        d = over(d, paint(float(x) + 0.5f, float(y) + 0.5f), cov);
      }
}

// Lowers alpha alone, in proportion to the coverage, and leaves the colour in place.
void Picture::erase(const Shape& shape) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (float cov = coverage(shape, x, y); cov > 0)
        px_[size_t(y) * size_t(w_) + size_t(x)].a *= 1 - cov;
}

// n must not be negative, since a minus sign has no row in kDigits. Bit 4 of a row is its left
// dot, and a digit takes 3 cells plus 1 of gap.
void Picture::number(int n, float x, float y, float cell, Rgba c) {
  std::string digits = std::to_string(n);
  for (char ch : digits) {
    const uint16_t* rows = kDigits[ch - '0'];
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 3; ++col)
        if (rows[r] & (4 >> col))
          fill(box(x + float(col) * cell, y + float(r) * cell, x + float(col + 1) * cell - 0.01f,
                   y + float(r + 1) * cell - 0.01f),
               c);
    x += 4 * cell;
  }
}

void Picture::mark(int n, Rgba c) {
  // On a 240 by 240 picture a cell is 10. The number 12 is then 4 * 2 - 1 = 7 cells or 70 wide and
  // starts at (160, 180), one cell in from the right and bottom edges.
  float cell = std::max(2.0f, float(std::min(w_, h_)) / 24.0f);
  int count = int(std::to_string(n).size());
  float wide = (4 * float(count) - 1) * cell, high = 5 * cell;
  float x = float(w_) - wide - cell, y = float(h_) - high - cell;
  fill(roundBox(x - cell * 0.7f, y - cell * 0.7f, x + wide + cell * 0.7f, y + high + cell * 0.7f,
                cell * 0.6f),
       Rgba{0, 0, 0, 0.7f});
  number(n, x, y, cell, c);
}

std::vector<uint8_t> Picture::bytes() const {
  std::vector<uint8_t> out;
  out.reserve(px_.size() * 4);
  auto b = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (const Rgba& p : px_) {
    // Fully clear pixels are written as four zeros, so colour left behind by erase does not reach
    // the output.
    bool clear = p.a <= 0;
    out.insert(out.end(), {clear ? uint8_t(0) : b(p.r), clear ? uint8_t(0) : b(p.g),
                           clear ? uint8_t(0) : b(p.b), b(p.a)});
  }
  return out;
}

}  // namespace assetgen
