#include "access/Palettes.h"

namespace accessibility {

namespace {

using kh::Color;
using kh::presentation::ColourSwap;
using kh::presentation::duotone;
using kh::presentation::Rim;
using kh::presentation::SpriteLook;

// Ring widths in pixels of the 1x pictures.
constexpr float kOuter = 2.5f, kInner = 3.0f;
constexpr Color kInk{0.03f, 0.02f, 0.05f, 1};    // the dark ring
constexpr Color kPickupLight{1, 0.9f, 0.5f, 1};  // a pickup's light outer ring
constexpr Color kPickupDark{0.12f, 0.08f, 0.02f, 1};

struct Scheme {
  Color hazardLight;                 // a hazard's light inner ring
  Color pickupLight = kPickupLight;  // a pickup's light outer ring
  bool recolour = false;             // the hazards recoloured (the colour-blind palettes)
  Color hazardDark, hazardBright;    // the hazards' colours, from their darkest to their lightest
  std::vector<SpriteLook> extra;     // menu and run pictures
  std::vector<ColourSwap> colours;
};

// A switch's track in another colour, its knob kept light: the track's picture is mostly of
// luminance 0.535 (#4f9d5a), the knob's 0.94 (#f6f0e4); the duotone through both.
SpriteLook switchTrack(Color track) {
  constexpr float kTrack = 0.535f, kKnob = 0.94f;
  const Color knob{0.965f, 0.94f, 0.894f, 1};
  auto end = [&](float t, float a, float b) {
    return a + (b - a) * (t - kTrack) / (kKnob - kTrack);
  };
  return duotone("Sprites/UI/switch_on",
                 {end(0, track.r, knob.r), end(0, track.g, knob.g), end(0, track.b, knob.b), 1},
                 {end(1, track.r, knob.r), end(1, track.g, knob.g), end(1, track.b, knob.b), 1});
}

Scheme schemeOf(Palette p) {
  switch (p) {
    case Palette::RedGreen:
      // Hazards in blues, apart from the gold of the pickups along the blue-yellow axis
      // that red-green vision keeps; the green of switches and sliders turns blue.
      return {{0.5f, 0.75f, 1, 1},
              kPickupLight,
              true,
              {0.02f, 0.05f, 0.2f, 1},
              {0.7f, 0.9f, 1, 1},
              {switchTrack({0.35f, 0.65f, 1, 1})},
              {{{0.35f, 0.8f, 0.45f, 1}, {0.4f, 0.65f, 1, 1}},  // slider fill
               {{0.55f, 1, 0.6f, 1}, {0.55f, 0.8f, 1, 1}},      // a purchase made
               {{1, 0.55f, 0.5f, 1}, {1, 0.7f, 0.25f, 1}}}};    // a purchase refused
    case Palette::BlueYellow:
      // Hazards in reds and the pickups ringed in cyan, apart for blue-yellow vision; the blue
      // experience bar turns red, as a blue bar fades into the night sky, and the switches'
      // green lightens.
      return {{1, 0.62f, 0.62f, 1},
              {0.7f, 1, 1, 1},
              true,
              {0.2f, 0, 0.03f, 1},
              {1, 0.62f, 0.55f, 1},
              {switchTrack({0.35f, 0.85f, 0.5f, 1})},
              {{{0.08f, 0.36f, 0.72f, 1}, {0.75f, 0.15f, 0.3f, 1}}}};
    case Palette::Standard:
      break;
  }
  // A pale red: light enough to stand out with every kind of colour vision.
  return {{1, 0.72f, 0.72f, 1}, kPickupLight, false, {}, {}, {}, {}};
}

}  // namespace

Palette paletteNamed(std::string_view name) {
  if (name == "redGreen") return Palette::RedGreen;
  if (name == "blueYellow") return Palette::BlueYellow;
  return Palette::Standard;
}

const char* paletteName(Palette p) {
  return p == Palette::RedGreen ? "redGreen" : p == Palette::BlueYellow ? "blueYellow" : "standard";
}

const char* paletteLabel(Palette p) {
  return p == Palette::RedGreen     ? "Red-green"
         : p == Palette::BlueYellow ? "Blue-yellow"
                                    : "Standard";
}

const std::vector<Item>& items() {
  static const std::vector<Item> all = {{"kunai", "Sprites/Hazards/", true},
                                        {"demon shot", "Sprites/Enemies/demonShot", true},
                                        {"spiked edge", "Sprites/Boundary/", true},
                                        {"coin", "Sprites/Pickups/coin", false},
                                        {"ammunition", "Sprites/Pickups/ammo", false}};
  return all;
}

Looks looksOf(Palette palette, bool outlines) {
  Looks looks;
  if (palette == Palette::Standard && !outlines) return looks;
  const Scheme s = schemeOf(palette);
  for (const Item& item : items()) {
    SpriteLook look;
    if (item.hazard && s.recolour) look = duotone(item.prefix, s.hazardDark, s.hazardBright);
    look.prefix = item.prefix;
    look.rim = item.hazard ? Rim{kInk, s.hazardLight, kOuter, kInner, false}
                           : Rim{s.pickupLight, kPickupDark, kOuter, kInner, true};
    looks.sprites.push_back(look);
  }
  looks.sprites.insert(looks.sprites.end(), s.extra.begin(), s.extra.end());
  looks.colours = s.colours;
  return looks;
}

void applyLooks(Palette palette, bool outlines) {
  Looks l = looksOf(palette, outlines);
  kh::presentation::setLooks(std::move(l.sprites), std::move(l.colours));
}

}  // namespace accessibility
