#pragma once

// The colour palettes and the hazard outlines: how the hazards, the pickups and a few colours
// of the menus and the run are drawn for players who tell colours apart differently.
//
// With outlines every hazard (kunai, demon shots, the spiked edges) is ringed along its own
// shape, dark outside and light inside, and every pickup (coins, ammunition) sits in a round
// ring, light outside and dark inside: one of the two rings stands out from any background,
// and a hazard never looks like a pickup whatever the colours. The red-green and the
// blue-yellow palettes ring them too, and recolour the hazards and a few menu colours into
// hues those players tell apart from the pickups' gold.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Presentation.h"

namespace accessibility {

enum class Palette { Standard, RedGreen, BlueYellow };

// "standard", "redGreen", "blueYellow" (an unknown name gives the standard palette).
Palette paletteNamed(std::string_view name);
const char* paletteName(Palette palette);
// What the settings page shows for it: "Standard", "Red-green", "Blue-yellow".
const char* paletteLabel(Palette palette);

// The hazards and the pickups by the pictures they are drawn with.
struct Item {
  const char* name;    // "kunai"
  const char* prefix;  // resource paths of its pictures: "Sprites/Hazards/"
  bool hazard;
};
const std::vector<Item>& items();

struct Looks {
  std::vector<kh::presentation::SpriteLook> sprites;
  std::vector<kh::presentation::ColourSwap> colours;
};
// The looks of a palette, with the hazards and pickups ringed when outlines is true (the
// colour-blind palettes always ring them). The standard palette without outlines is empty:
// the scenes are drawn as they are written.
Looks looksOf(Palette palette, bool outlines);
// Makes them the drawn looks.
void applyLooks(Palette palette, bool outlines);

}  // namespace accessibility
