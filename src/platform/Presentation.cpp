/*
 * Keeps the player's presentation settings in one process-wide state and answers queries against
 * it. The look and swap lists are replaced together, which raises a serial; text scale and reduced
 * motion leave that serial alone. A look is chosen by path prefix, and its matrix can then be
 * applied to a colour.
 */
#include "platform/Presentation.h"

#include <algorithm>
#include <cmath>

namespace kh::presentation {

namespace {

struct State {
  float textScale = 1;
  bool reducedMotion = false;
  std::vector<SpriteLook> looks;
  std::vector<ColourSwap> colours;
  uint64_t serial = 0;
};

State& state() {
  static State s;
  return s;
}

bool sameRgb(Color a, Color b) {
  // Half an 8-bit step, so 0.502 matches 128/255 (about 0.50196) but not 129/255.
  constexpr float kTolerance = 0.5f / 255.0f;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

}  // namespace

void setTextScale(float scale) {
  // std::clamp would let NaN through, so a non-finite scale becomes 1 first.
  state().textScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 3.0f) : 1.0f;
}
float textScale() { return state().textScale; }

void setReducedMotion(bool on) { state().reducedMotion = on; }
bool reducedMotion() { return state().reducedMotion; }

SpriteLook duotone(std::string prefix, Color dark, Color light) {
  // Relative luminance weights of sRGB, applied to the stored values.
  constexpr float w[3] = {0.2126f, 0.7152f, 0.0722f};
  SpriteLook look;
  look.prefix = std::move(prefix);
  look.recolour = true;
  const float d[3] = {dark.r, dark.g, dark.b}, l[3] = {light.r, light.g, light.b};
  for (int row = 0; row < 3; ++row) {
    // The weights add up to 1, so white lands on light: with red going from 0.2 to 0.8, pure green
    // gives 0.2 + 0.6 * 0.7152 = 0.629.
    for (int col = 0; col < 3; ++col) look.matrix[row][col] = (l[row] - d[row]) * w[col];
    look.matrix[row][3] = d[row];
  }
  return look;
}

void setLooks(std::vector<SpriteLook> looks, std::vector<ColourSwap> colours) {
  State& s = state();
  s.looks = std::move(looks);
  s.colours = std::move(colours);
  ++s.serial;
}

// The pointer leads into the stored list, so it must not be kept across setLooks.
const SpriteLook* lookOf(std::string_view path) {
  for (const SpriteLook& l : state().looks)
    if (!l.prefix.empty() && path.starts_with(l.prefix)) return &l;
  return nullptr;
}

Color widgetColour(Color c) {
  for (const ColourSwap& s : state().colours)
    if (sameRgb(s.from, c)) return {s.to.r, s.to.g, s.to.b, c.a};
  return c;
}

uint64_t looksSerial() { return state().serial; }

Color recoloured(const SpriteLook& look, Color c) {
  if (!look.recolour) return c;
  const float in[4] = {c.r, c.g, c.b, 1};
  float out[3];
  for (int row = 0; row < 3; ++row) {
    float v = 0;
    for (int col = 0; col < 4; ++col) v += look.matrix[row][col] * in[col];
    out[row] = std::clamp(v, 0.0f, 1.0f);
  }
  return {out[0], out[1], out[2], c.a};
}

}  // namespace kh::presentation
