// Text contrast of the shipped scenes: each text, over the widget pictures under it (its own,
// then its parents' until an opaque one), meets a ratio of 4.5:1 as the accessibility
// guidelines define it. A picture counts as the average colour of its middle part.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../Scratch.h"
#include "ShippedScene.h"
#include "menus/LabelContrast.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/desktop/Layout.h"
#include "platform/headless/Headless.h"

namespace {

namespace fs = std::filesystem;

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(const Rgba& c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double contrast(const Rgba& a, const Rgba& b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Rgba over(const Rgba& top, const Rgba& below) {
  double a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a),
          top.b * a + below.b * (1 - a), a + below.a * (1 - a)};
}

// The average colour (alpha-weighted) and coverage of the middle 60% of a picture.
class Pictures {
 public:
  Rgba average(const kh::SpriteRef& sprite) {
    if (!sprite) return {1, 1, 1, 1};  // an image without a picture is a plain rectangle
    auto [it, fresh] = cache_.try_emplace(sprite->path);
    if (fresh) it->second = read(sprite->file);
    return it->second;
  }

 private:
  static Rgba read(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return {1, 1, 1, 1};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    Rgba sum;
    double n = 0;
    for (int y = s->h / 5; y < s->h - s->h / 5; ++y)
      for (int x = s->w / 5; x < s->w - s->w / 5; ++x) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        double a = p[3] / 255.0;
        sum.r += p[0] / 255.0 * a;
        sum.g += p[1] / 255.0 * a;
        sum.b += p[2] / 255.0 * a;
        sum.a += a;
        ++n;
      }
    SDL_FreeSurface(s);
    if (sum.a <= 0) return {0, 0, 0, 0};
    return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n};
  }
  std::map<std::string, Rgba> cache_;
};

class TextContrast : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);
    kh::clearResourceCache();
    data = test::scratchFolder("contrast");
    kh::setPersistentDataPath(data);
    kh::setLogSink([](std::string_view) {});
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    test::removeFolder(data);
  }

  // What lies under a text: the images drawn before it (its own first) whose rectangles hold
  // the text's middle, front to back until an opaque one. Translucent ones over the world are
  // taken over black and over white, the worst cases; a text with no picture under it at all
  // stands on the world (not checked here).
  std::vector<Rgba> background(const kh::desktop::WidgetLayout& layout, size_t index,
                               const kh::Image* replaced = nullptr,
                               const kh::SpriteRef& sprite = nullptr) {
    const auto& ws = layout.widgets();
    const kh::desktop::Rect& r = ws[index].rect;
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    std::vector<Rgba> layers;
    for (size_t i = index + 1; i-- > 0;) {
      const kh::Image* image = ws[i].object->getComponent<kh::Image>();
      if (!image || !ws[i].rect.contains(cx, cy)) continue;
      Rgba pic = pictures.average(image == replaced ? sprite : image->sprite);
      Rgba c{pic.r * image->color.r, pic.g * image->color.g, pic.b * image->color.b,
             pic.a * image->color.a};
      if (c.a <= 0.01) continue;
      layers.push_back(c);
      if (c.a >= 0.99) break;
    }
    if (layers.empty()) return {};
    std::vector<Rgba> bases{{0, 0, 0, 1}, {1, 1, 1, 1}};
    if (layers.back().a >= 0.99) bases = {layers.back()};
    for (Rgba& bg : bases)
      for (size_t i = layers.size(); i-- > 0;) bg = over(layers[i], bg);
    return bases;
  }

  void check(const kh::Text& text, const Rgba& bg, const std::string& what) {
    Rgba fg{text.color.r, text.color.g, text.color.b, text.color.a};
    double ratio = contrast(over(fg, bg), bg);
    EXPECT_GE(ratio, 4.5) << what << " \"" << text.text << "\" on (" << bg.r << ", " << bg.g << ", "
                          << bg.b << ")";
  }

  // Whether an opaque picture drawn after widget `index` hides its middle.
  bool hidden(const kh::desktop::WidgetLayout& layout, size_t index) {
    const auto& ws = layout.widgets();
    const kh::desktop::Rect& r = ws[index].rect;
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    for (size_t i = index + 1; i < ws.size(); ++i) {
      const kh::Image* image = ws[i].object->getComponent<kh::Image>();
      if (image && ws[i].rect.contains(cx, cy) &&
          pictures.average(image->sprite).a * image->color.a >= 0.99)
        return true;
    }
    return false;
  }

  // Checks the texts of the widgets laid out now.
  int checkLayout(kh::Engine& engine, const std::string& what) {
    kh::desktop::WidgetLayout layout;
    layout.build(engine, {0, 0, 1280, 720});
    int checked = 0;
    for (size_t i = 0; i < layout.widgets().size(); ++i) {
      const kh::Object* o = layout.widgets()[i].object;
      const kh::Text* text = o->getComponent<kh::Text>();
      if (!text || text->color.a <= 0 || hidden(layout, i)) continue;
      for (const Rgba& bg : background(layout, i)) {
        check(*text, bg, what + "/" + o->name());
        ++checked;
      }
      // A label that follows its button's picture reads on both pictures.
      const kh::Object* button = o->parent();
      auto* lc = button ? button->getComponent<LabelContrast>() : nullptr;
      kh::Image* image = lc ? lc->image.get() : nullptr;
      if (!image || lc->label.get() != text) continue;
      kh::SpriteRef original = image->sprite;
      for (bool dark : {true, false}) {
        kh::SpriteRef s = dark ? lc->darkSprite : kh::loadSprite("Sprites/UI/button_Light");
        image->sprite = s;
        lc->update();
        for (const Rgba& bg : background(layout, i))
          check(*text, bg, what + "/" + o->name() + (dark ? " (dark)" : " (light)"));
      }
      image->sprite = original;
      lc->update();
    }
    return checked;
  }

  // Every panel and page of a scene in turn: the scene as it opens, then each object that
  // starts hidden, shown with its parents.
  void checkScene(const char* scene, std::vector<const char*> hidden) {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow(scene), "") << scene;
    kh::HeadlessRunner run(engine);
    run.frames(5);
    EXPECT_GT(checkLayout(engine, scene), 0) << scene;
    for (const char* name : hidden) {
      kh::Object* o = test::findNamed(engine, name);
      ASSERT_NE(o, nullptr) << name;
      for (kh::Object* p = o; p; p = p->parent()) p->setActive(true);
      run.frames(2);
      EXPECT_GT(checkLayout(engine, std::string(scene) + "/" + name), 0) << name;
      o->setActive(false);
    }
  }

  fs::path data;
  Pictures pictures;
};

TEST_F(TextContrast, EveryTextOfTheShippedScenesReadsOnWhatLiesUnderIt) {
  ASSERT_EQ(SDL_Init(0), 0);
  checkScene("Loading", {});
  checkScene("MainMenu", {"NinjaMenu", "ShurikenMenu", "ShopMenu", "AbilitiesMenu", "DefenseMenu",
                          "SettingsMenu", "SettingsControls", "SettingsKeys", "SettingsStats"});
  checkScene("gameplay", {"PausePanel", "AdPanel", "GameOverPanel", "GetReady"});
  IMG_Quit();
  SDL_Quit();
}

}  // namespace
