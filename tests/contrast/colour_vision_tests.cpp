// The colour palettes seen with each kind of colour vision (normal, and protanopia, deuteranopia
// and tritanopia simulated with the matrices of Machado, Oliveira and Fernandes, 2009, at full
// severity): every hazard and every pickup stands out from every colour of the run's scenery,
// a hazard never looks like a pickup, and the run's and the menus' colours that tell a state
// stay apart, each pair at a contrast of at least 3:1.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../ShippedScene.h"
#include "access/Palettes.h"
#include "platform/Engine.h"
#include "platform/Presentation.h"
#include "platform/desktop/Desktop.h"

namespace {

using accessibility::Palette;
using kh::Color;
namespace presentation = kh::presentation;

struct Vision {
  const char* name;
  double m[3][3];  // applied to linear RGB
};
constexpr Vision kVisions[] = {
    {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia",
     {{0.152286, 1.052583, -0.204868},
      {0.114503, 0.786281, 0.099216},
      {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia",
     {{0.367322, 0.860646, -0.227968},
      {0.280085, 0.672501, 0.047413},
      {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia",
     {{1.255528, -0.076749, -0.178779},
      {-0.078411, 0.930809, 0.147602},
      {0.004733, 0.691367, 0.303900}}},
};

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The relative luminance of a colour as seen with a kind of vision.
double luminance(Color c, const Vision& v) {
  const double rgb[3] = {linear(c.r), linear(c.g), linear(c.b)};
  double seen[3];
  for (int i = 0; i < 3; ++i)
    seen[i] = std::clamp(v.m[i][0] * rgb[0] + v.m[i][1] * rgb[1] + v.m[i][2] * rgb[2], 0.0, 1.0);
  return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

double contrast(Color a, Color b, const Vision& v) {
  const double la = luminance(a, v), lb = luminance(b, v);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most of a picture's opaque pixels have (a switch's track), as a look draws it.
Color dominant(const std::string& path, const presentation::SpriteLook* look) {
  const kh::SpriteRef sprite = kh::loadSprite(path);
  SDL_Surface* loaded = sprite ? IMG_Load(sprite->file.string().c_str()) : nullptr;
  SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(loaded);
  if (!s) return {0, 0, 0, 0};
  std::map<uint32_t, int> counts;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      if (p[3] == 255) ++counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
    }
  SDL_FreeSurface(s);
  if (counts.empty()) return {0, 0, 0, 0};
  const uint32_t c = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                       return a.second < b.second;
                     })->first;
  const Color seen{float(c >> 16) / 255.0f, float((c >> 8) & 0xff) / 255.0f,
                   float(c & 0xff) / 255.0f, 1};
  return look ? presentation::recoloured(*look, seen) : seen;
}

class ColourVision : public test::ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    presentation::setLooks({}, {});
    kh::DesktopBackend::shutdownSdl();
    ShippedSceneTest::TearDown();
  }

  // The colours of the run's scenery where hazards and pickups fly: the scene drawn with only
  // its camera and scenery, at a few places along the course, its colours gathered in bins
  // (each that covers at least 0.3 % of what was sampled).
  std::vector<Color> sceneryColours() {
    kh::Engine engine;
    EXPECT_EQ(engine.loadSceneNow("gameplay"), "");
    for (kh::Object* root : engine.rootObjects())
      if (root->name() != "CameraRig") root->setActive(false);
    kh::DesktopBackend window;
    kh::DesktopOptions o;
    o.offscreen = true;
    o.vsync = false;
    o.maxFps = 0;
    EXPECT_TRUE(window.open(o)) << window.error();
    kh::Object* rig = test::findNamed(engine, "CameraRig");
    std::map<int, std::pair<std::array<double, 3>, int>> bins;
    int sampled = 0;
    for (float x : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}) {
      rig->transform().setPosition({x, 0, 0});
      engine.runFrame(0);
      window.draw(engine);
      int w = 0, h = 0;
      const std::vector<uint8_t> px = window.readPixels(w, h);
      // Below the counters' strip and above the bottom edge's spikes.
      for (int y = h * 100 / 720; y < h * 690 / 720; y += 3)
        for (int xx = 0; xx < w; xx += 3) {
          const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(xx)) * 4];
          auto& bin = bins[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
          for (int c = 0; c < 3; ++c) bin.first[size_t(c)] += p[c] / 255.0;
          ++bin.second;
          ++sampled;
        }
    }
    std::vector<Color> out;
    for (const auto& [key, bin] : bins)
      if (bin.second * 1000 >= sampled * 3)
        out.push_back({float(bin.first[0] / bin.second), float(bin.first[1] / bin.second),
                       float(bin.first[2] / bin.second), 1});
    return out;
  }
};

struct Seen {
  std::string name;
  bool hazard;
  Color outer, inner;
};

// The hazards and pickups of a palette (ringed) as it draws them.
std::vector<Seen> itemsOf(Palette palette) {
  const accessibility::Looks looks = accessibility::looksOf(palette, true);
  std::vector<Seen> out;
  for (const accessibility::Item& item : accessibility::items()) {
    const presentation::SpriteLook* look = nullptr;
    for (const auto& l : looks.sprites)
      if (l.prefix == item.prefix) look = &l;
    EXPECT_NE(look, nullptr) << item.name;
    if (!look) continue;
    EXPECT_TRUE(look->rim.any()) << item.name << " is not ringed";
    out.push_back({item.name, item.hazard, look->rim.outer, look->rim.inner});
  }
  return out;
}

// The visions a palette is made for (hues told apart there too).
std::vector<const Vision*> madeFor(Palette p) {
  if (p == Palette::RedGreen) return {&kVisions[1], &kVisions[2]};
  if (p == Palette::BlueYellow) return {&kVisions[3]};
  return {&kVisions[0]};
}

constexpr Palette kPalettes[] = {Palette::Standard, Palette::RedGreen, Palette::BlueYellow};

TEST_F(ColourVision, HazardsAndPickupsStandOutFromTheSceneryAndFromEachOther) {
  const std::vector<Color> scenery = sceneryColours();
  ASSERT_GE(scenery.size(), 5u) << "too few colours of the scenery drawn";
  for (Palette palette : kPalettes) {
    const std::vector<Seen> items = itemsOf(palette);
    ASSERT_EQ(items.size(), accessibility::items().size());

    for (const Vision& v : kVisions) {
      double least = 100;
      auto check = [&](double ratio, const std::string& what) {
        least = std::min(least, ratio);
        EXPECT_GE(ratio, 3.0) << accessibility::paletteName(palette) << ", " << v.name << ": "
                              << what;
      };
      for (const Seen& a : items) {
        check(contrast(a.outer, a.inner, v), a.name + "'s two rings");
        for (const Color& bg : scenery) {
          const double ratio = std::max(contrast(a.outer, bg, v), contrast(a.inner, bg, v));
          char where[64];
          std::snprintf(where, sizeof where, " on (%.2f, %.2f, %.2f)", bg.r, bg.g, bg.b);
          check(ratio, a.name + where);
        }
        for (const Seen& b : items) {
          if (!a.hazard || b.hazard) continue;
          check(contrast(a.outer, b.outer, v), a.name + " against " + b.name + ", outer rings");
          check(contrast(a.inner, b.inner, v), a.name + " against " + b.name + ", inner rings");
        }
      }
      std::printf("%-10s %-12s: %zu scenery colours, least contrast %.2f:1\n",
                  accessibility::paletteName(palette), v.name, scenery.size(), least);
    }
  }
}

// The menus' and the run's colours that tell a state, as a palette draws them.
struct Pair {
  const char* what;
  Color a, b;
};

std::vector<Pair> statePairs(Palette palette) {
  accessibility::applyLooks(palette, false);
  const Color track{0.2f, 0.2f, 0.26f, 1};  // the volume sliders of the settings page
  const Color fill = presentation::widgetColour({0.35f, 0.8f, 0.45f, 1});
  const Color on = dominant("Sprites/UI/switch_on", presentation::lookOf("Sprites/UI/switch_on"));
  const Color off =
      dominant("Sprites/UI/switch_off", presentation::lookOf("Sprites/UI/switch_off"));
  return {{"a volume slider's fill against its track", fill, track},
          {"a switch turned on against one turned off", on, off}};
}

TEST_F(ColourVision, TheColourBlindPalettesKeepTheStatesOfTheMenusApart) {
  for (Palette palette : {Palette::RedGreen, Palette::BlueYellow})
    for (const Pair& p : statePairs(palette))
      for (const Vision& v : kVisions)
        EXPECT_GE(contrast(p.a, p.b, v), 3.0)
            << accessibility::paletteName(palette) << ", " << v.name << ": " << p.what;
}

// The CIE 1976 colour difference of two colours seen with a kind of vision.
double difference(Color a, Color b, const Vision& v) {
  auto lab = [&](Color c) {
    const double rgb[3] = {linear(c.r), linear(c.g), linear(c.b)};
    double s[3];
    for (int i = 0; i < 3; ++i)
      s[i] = std::clamp(v.m[i][0] * rgb[0] + v.m[i][1] * rgb[1] + v.m[i][2] * rgb[2], 0.0, 1.0);
    const double x = (0.4124 * s[0] + 0.3576 * s[1] + 0.1805 * s[2]) / 0.95047;
    const double y = 0.2126 * s[0] + 0.7152 * s[1] + 0.0722 * s[2];
    const double z = (0.0193 * s[0] + 0.1192 * s[1] + 0.9505 * s[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
  };
  const auto p = lab(a), q = lab(b);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST_F(ColourVision, EachPaletteKeepsTheHazardsHueApartFromThePickupsForItsVision) {
  for (Palette palette : kPalettes) {
    const std::vector<Seen> items = itemsOf(palette);
    for (const Vision* v : madeFor(palette))
      for (const Seen& h : items)
        for (const Seen& p : items) {
          if (!h.hazard || p.hazard) continue;
          EXPECT_GE(difference(h.inner, p.outer, *v), 40)
              << accessibility::paletteName(palette) << ", " << v->name << ": " << h.name
              << " against " << p.name;
        }
  }
}

}  // namespace
