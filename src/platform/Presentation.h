#pragma once

// How the backends present the world to the player, beyond what the scenes say: the text size,
// reduced motion and the looks of pictures and widget colours (a colour-blind palette, outlines
// round hazards). Nothing here changes what the behaviours see or do; the defaults present the
// scenes exactly as they are written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace kh::presentation {

// Every widget text is drawn this many times its size (1, 1.25, 1.5), as far as its rectangle
// allows and never smaller than its own size.
void setTextScale(float scale);
float textScale();

// Reduced motion: no camera shake, no blinking, screen flashes drawn as a frame round the
// screen, and panel tweens that become short fades (see Animation.h).
void setReducedMotion(bool on);
bool reducedMotion();
// How long a panel's fade lasts under reduced motion, in seconds.
inline constexpr float kFadeSeconds = 0.15f;

// Rings drawn round a picture: the outer one touches what lies behind it. A transparent colour
// or a width of 0 draws no ring.
struct Rim {
  Color outer{0, 0, 0, 0}, inner{0, 0, 0, 0};
  float outerWidth = 0, innerWidth = 0;  // in pixels of the 1x picture
  bool round = false;                    // a circle about the picture instead of its outline
  bool any() const { return (outer.a > 0 && outerWidth > 0) || (inner.a > 0 && innerWidth > 0); }
  friend bool operator==(const Rim&, const Rim&) = default;
};

// How the pictures whose resource paths start with a prefix are drawn: their colours mapped
// through a matrix (r', g', b' from r, g, b and 1; the identity when recolour is false) and
// ringed.
struct SpriteLook {
  std::string prefix;  // "Sprites/Hazards/"
  bool recolour = false;
  float matrix[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  Rim rim;
};
// A duotone matrix: a picture's luminance mapped from dark (black) to light (white).
SpriteLook duotone(std::string prefix, Color dark, Color light);

// A widget colour drawn as another one (its alpha kept).
struct ColourSwap {
  Color from, to;
};

// Sets the looks (the first look whose prefix matches a path applies) and the widget colours.
void setLooks(std::vector<SpriteLook> looks, std::vector<ColourSwap> colours);
// The look of a picture's resource path, or null.
const SpriteLook* lookOf(std::string_view path);
// The colour a widget colour is drawn in.
Color widgetColour(Color c);
// Counts the changes of the looks, so that a backend remakes what it drew with older ones.
uint64_t looksSerial();

// A colour mapped through a look's matrix (what the backend does to each pixel).
Color recoloured(const SpriteLook& look, Color c);

}  // namespace kh::presentation
