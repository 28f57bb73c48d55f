// Every hazard of the shipped gameplay scene stands out from each background layer it crosses
// by a contrast of at least 3:1 (the guidelines' figure for shapes that must be seen), measured
// as the text check does: the hazard is the average colour of its picture's middle, each layer
// the average colour of its picture across the band of heights the hazard flies through,
// drawn over the sky there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../ShippedScene.h"
#include "Contrast.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"

namespace {

using test::Rgba;

constexpr int kSceneryOrder = 5;  // sprites drawn below this order are the backgrounds

// A sprite's drawn height in world units (its picture's height is read from the picture).
struct Layer {
  const kh::SpriteRenderer* sprite;
  float top, bottom;  // world heights
};

class HazardContrast : public test::ShippedSceneTest {
 protected:
  // The picture's pixel height (its 1x file).
  int pixelHeight(const kh::SpriteRef& s) {
    SDL_Surface* p = s ? IMG_Load(s->file.string().c_str()) : nullptr;
    int h = p ? p->h : 0;
    if (p) SDL_FreeSurface(p);
    return h;
  }
  Layer layerOf(const kh::SpriteRenderer& s) {
    const float h =
        float(pixelHeight(s.sprite)) / s.pixelsPerUnit * std::abs(s.transform().lossyScale().y);
    const float y = s.transform().position().y;
    return {&s, y + h / 2, y - h / 2};
  }
  // The layer's colour over the band lo..hi (alpha: its tint's), and in coverage how much of
  // the band its picture covers.
  Rgba bandColour(const Layer& l, float lo, float hi, double& coverage) {
    const float span = l.top - l.bottom;
    const double y0 = std::clamp((l.top - hi) / span, 0.0f, 1.0f);
    const double y1 = std::clamp((l.top - lo) / span, 0.0f, 1.0f);
    Rgba c = pictures.region(l.sprite->sprite, 0, y0, 1, std::max(y1, y0 + 1e-3));
    coverage = c.a;
    const kh::Color t = l.sprite->color;
    return {c.r * t.r, c.g * t.g, c.b * t.b, t.a};
  }

  void collect(const kh::Object& o, std::vector<const kh::SpriteRenderer*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* s = o.getComponent<kh::SpriteRenderer>(); s && s->sprite) out.push_back(s);
    for (const kh::Object* c : o.children()) collect(*c, out);
  }

  test::Pictures pictures;
};

TEST_F(HazardContrast, EveryHazardStandsOutFromEveryBackgroundItCrosses) {
  ASSERT_EQ(SDL_Init(0), 0);
  {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    kh::HeadlessRunner(engine).frames(2);
    std::vector<const kh::SpriteRenderer*> all;
    for (const kh::Object* root : engine.rootObjects()) collect(*root, all);
    std::vector<Layer> layers;
    // One layer per strip: the tiles of a strip lie side by side at one height.
    std::stable_sort(all.begin(), all.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (const kh::SpriteRenderer* s : all) {
      if (s->sortingOrder >= kSceneryOrder) continue;
      Layer l = layerOf(*s);
      bool known = false;
      for (const Layer& k : layers)
        known |= k.sprite->sprite == s->sprite && std::abs(k.top - l.top) < 1e-3f;
      if (!known) layers.push_back(l);
    }
    ASSERT_FALSE(layers.empty());

    struct Hazard {
      std::string what, picture;
      float lo, hi;  // the heights it flies through
    };
    std::vector<Hazard> hazards;
    // Kunai at every spawn height, demon shots anywhere the demons zigzag, the spikes of both
    // edges where they lie.
    std::vector<float> kunaiHeights;
    for (int i = 0; kh::Object* point = engine.find("KunaiPoint" + std::to_string(i)); ++i)
      kunaiHeights.push_back(point->transform().position().y);
    ASSERT_FALSE(kunaiHeights.empty());
    for (int k = 0; k < 4; ++k)
      for (float y : kunaiHeights)
        hazards.push_back({"kunai" + std::to_string(k) + " at " + std::to_string(y),
                           "Sprites/Hazards/kunai" + std::to_string(k), y - 0.2f, y + 0.2f});
    hazards.push_back({"demon shot", "Sprites/Enemies/demonShot", -6.6f, 6.6f});
    hazards.push_back({"upper spikes", "Sprites/Boundary/boundary", 7.1f, 7.7f});
    hazards.push_back({"lower spikes", "Sprites/Boundary/boundary", -7.7f, -7.1f});

    double worst = 100;
    std::string worstPair;
    for (const Hazard& h : hazards) {
      kh::SpriteRef picture = kh::loadSprite(h.picture);
      ASSERT_TRUE(picture) << h.picture;
      Rgba fg = pictures.average(picture);
      fg.a = 1;
      // The band's layers back to front, each as it shows there: its colour over what lies
      // below it. A layer counts where some of it is seen (not hidden by those above it).
      struct Seen {
        const Layer* layer;
        Rgba drawn;
        double coverage;
      };
      std::vector<Seen> band;
      for (const Layer& l : layers) {
        if (l.bottom >= h.hi || l.top <= h.lo) continue;  // it never crosses this one
        double coverage = 0;
        Rgba c = bandColour(l, std::max(h.lo, l.bottom), std::min(h.hi, l.top), coverage);
        band.push_back({&l, c, coverage});
      }
      double lowest = 100;
      Rgba below{0, 0, 0, 1};
      for (size_t i = 0; i < band.size(); ++i) {
        Seen& s = band[i];
        const Rgba drawn = test::over(s.drawn, below);
        double shown = s.coverage;
        for (size_t j = i + 1; j < band.size(); ++j)
          shown *= 1 - band[j].coverage * band[j].drawn.a;
        below = test::over({s.drawn.r, s.drawn.g, s.drawn.b, s.drawn.a * s.coverage}, below);
        if (shown < 0.05) continue;  // hidden there by what lies over it
        const double ratio = test::contrast(fg, drawn);
        const std::string pair = h.what + " on " + s.layer->sprite->sprite->path;
        EXPECT_GE(ratio, 3.0) << pair << ": (" << drawn.r << ", " << drawn.g << ", " << drawn.b
                              << ") seen over " << shown;
        lowest = std::min(lowest, ratio);
        if (ratio < worst) {
          worst = ratio;
          worstPair = pair;
        }
      }
      std::printf("%-22s lowest %.2f:1 over %zu backgrounds\n", h.what.c_str(), lowest,
                  band.size());
    }
    std::printf("lowest hazard contrast %.2f:1, %s\n", worst, worstPair.c_str());
  }
  IMG_Quit();
  SDL_Quit();
}

}  // namespace
