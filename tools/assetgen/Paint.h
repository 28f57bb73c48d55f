#pragma once

// A small painter for the placeholder pictures: anti-aliased shapes (4×4 samples a pixel)
// blended over an RGBA picture. Coordinates are pixels, x right and y down.

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct P {
  float x = 0, y = 0;
};

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// A colour from hue (0..1, wraps), saturation and value.
Rgba hsv(float h, float s, float v, float a = 1);
Rgba mix(Rgba a, Rgba b, float t);

// An inside test of a shape.
using Shape = std::function<bool(float x, float y)>;

Shape circle(P c, float r);
Shape ellipse(P c, float rx, float ry);
Shape ring(P c, float inner, float outer);
Shape box(float x0, float y0, float x1, float y1);
Shape roundBox(float x0, float y0, float x1, float y1, float r);
Shape polygon(std::vector<P> points);
// A thick line with round ends.
Shape capsule(P a, P b, float r);
// A star with n points, the first pointing at angle `turn` (in turns, 0 is up).
Shape star(P c, float outer, float inner, int n, float turn = 0);

class Picture {
 public:
  Picture(int width, int height)
      : w_(width), h_(height), px_(size_t(width) * size_t(height), Rgba{0, 0, 0, 0}) {}
  int width() const { return w_; }
  int height() const { return h_; }

  // Blends a colour over the shape.
  void fill(const Shape& shape, Rgba c);
  // Blends a colour chosen per pixel over the shape.
  void fill(const Shape& shape, const std::function<Rgba(float x, float y)>& paint);
  // Makes the shape transparent again (a hole).
  void erase(const Shape& shape);
  // Draws a number in a 3×5 block font, `cell` pixels a dot, its top-left corner at x, y.
  void number(int n, float x, float y, float cell, Rgba c);
  // A number in the bottom-right corner with a dark outline, so every variant is told apart.
  void mark(int n, Rgba c);

  // The picture as RGBA bytes.
  std::vector<uint8_t> bytes() const;

 private:
  float coverage(const Shape& shape, int x, int y) const;
  int w_, h_;
  std::vector<Rgba> px_;  // straight alpha
};

}  // namespace assetgen
