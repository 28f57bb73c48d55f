// Every text of the shipped scenes, as the scene opens and on each panel and page, in every
// language and at every text size: it fits its rectangle as the drawer fits it (at least at its
// own size; a longer line would run past its rectangle, over a panel's edge, into its
// neighbours), the string table has its key, and its font has each of its glyphs. The tables
// themselves agree with each other.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../ShippedScene.h"
#include "platform/Engine.h"
#include "platform/Presentation.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "platform/desktop/Caches.h"
#include "platform/desktop/Layout.h"
#include "platform/desktop/TextFit.h"
#include "platform/headless/Headless.h"

namespace {

namespace strings = kh::strings;
using kh::desktop::FittedText;
using kh::desktop::TextFitter;

constexpr float kSizes[] = {1.0f, 1.25f, 1.5f};

// A text as it is drawn on a screen.
struct Shown {
  std::string where;
  const kh::Text& text;
  const FittedText& fitted;
  std::string box;          // "W x H" in canvas units
  kh::desktop::Rect drawn;  // where its lines stand on the screen
  const kh::desktop::Widget* widget;
};
using Visit = std::function<void(const Shown&)>;

// Where a fitted text's lines stand in its widget (as the drawer places them), trimmed to the
// ink of its glyphs: a line's height holds some room above and below them.
kh::desktop::Rect drawnRect(const kh::desktop::Widget& w, const kh::Text& t, const FittedText& f) {
  const float k = w.scale, tw = float(f.width) * k, th = float(f.height) * k * 0.8f;
  float x = w.rect.x + (w.rect.w - tw) / 2;
  if (t.alignment == kh::TextAlign::Left) x = w.rect.x;
  if (t.alignment == kh::TextAlign::Right) x = w.rect.x + w.rect.w - tw;
  return {x, w.rect.y + (w.rect.h - th) / 2, tw, th};
}

bool overlap(const kh::desktop::Rect& a, const kh::desktop::Rect& b) {
  constexpr float kSlack = 2;  // anti-aliased edges may touch
  return a.x + a.w > b.x + kSlack && b.x + b.w > a.x + kSlack && a.y + a.h > b.y + kSlack &&
         b.y + b.h > a.y + kSlack;
}

// Whether a picture is opaque in its middle (a panel, a backdrop).
bool opaque(const kh::Image& image) {
  static std::map<std::string, bool> known;
  if (image.color.a < 0.99f) return false;
  if (!image.sprite) return true;
  auto [it, fresh] = known.try_emplace(image.sprite->path, false);
  if (!fresh) return it->second;
  SDL_Surface* loaded = IMG_Load(image.sprite->file.string().c_str());
  SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (s) {
    double alpha = 0, n = 0;
    for (int y = s->h / 5; y < s->h - s->h / 5; ++y)
      for (int x = s->w / 5; x < s->w - s->w / 5; ++x, ++n)
        alpha += static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] / 255.0;
    it->second = n > 0 && alpha / n >= 0.99;
    SDL_FreeSurface(s);
  }
  SDL_FreeSurface(loaded);
  return it->second;
}

// Whether an opaque picture drawn after a widget covers its middle (a page over the page below).
bool covered(const kh::desktop::WidgetLayout& layout, const kh::desktop::Widget& w) {
  const auto& ws = layout.widgets();
  const float cx = w.rect.x + w.rect.w / 2, cy = w.rect.y + w.rect.h / 2;
  for (size_t i = size_t(&w - ws.data()) + 1; i < ws.size(); ++i) {
    const kh::Image* image = ws[i].object->getComponent<kh::Image>();
    if (image && ws[i].rect.contains(cx, cy) && opaque(*image)) return true;
  }
  return false;
}

bool inside(const kh::Object* o, const kh::Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

class TextFit : public test::ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    ASSERT_EQ(SDL_Init(0), 0);
    ASSERT_EQ(TTF_Init(), 0);
    fitter = std::make_unique<TextFitter>();
  }
  void TearDown() override {
    fitter.reset();
    TTF_Quit();
    SDL_Quit();
    strings::setLanguage("en");
    kh::presentation::setTextScale(1);
    ShippedSceneTest::TearDown();
  }

  void visitLayout(kh::Engine& engine, const std::string& what, const Visit& visit) {
    kh::desktop::WidgetLayout layout;
    layout.build(engine, {0, 0, 1280, 720});
    std::vector<Shown> shown;
    fitter->fitLayout(layout);
    for (const kh::desktop::Widget& w : layout.widgets()) {
      const kh::Text* t = w.object->getComponent<kh::Text>();
      if (!t || t->text.empty() || t->color.a <= 0) continue;
      const FittedText& f = *fitter->fitted(w.object);
      shown.push_back(
          {what + "/" + w.object->name(), *t, f,
           std::to_string(int(w.boxWidth())) + " x " + std::to_string(int(w.boxHeight())),
           drawnRect(w, *t, f), &w});
      visit(shown.back());
    }
    if (checkOverlaps) overlaps(layout, shown);
  }

  // A text stands clear of the other texts and of the buttons and sliders it is not part of
  // (an opaque picture drawn over a text hides it: such a pair is not counted).
  void overlaps(const kh::desktop::WidgetLayout& layout, const std::vector<Shown>& all) {
    std::vector<const Shown*> shown;
    for (const Shown& s : all)
      if (!covered(layout, *s.widget)) shown.push_back(&s);
    for (size_t i = 0; i < shown.size(); ++i) {
      const Shown& a = *shown[i];
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(overlap(a.drawn, shown[j]->drawn))
            << condition() << a.where << " \"" << a.fitted.text << "\" runs into "
            << shown[j]->widget->object->name() << " \"" << shown[j]->fitted.text << "\"";
      for (const kh::desktop::Widget& w : layout.widgets()) {
        const bool control = w.object->getComponent<kh::Button>() ||
                             (w.object->getComponent<kh::Slider>() &&
                              w.object->getComponent<kh::Slider>()->interactable);
        if (!control || inside(a.widget->object, w.object) || &w < a.widget) continue;
        EXPECT_FALSE(overlap(a.drawn, w.rect)) << condition() << a.where << " \"" << a.fitted.text
                                               << "\" runs into " << w.object->name();
      }
    }
  }
  std::string condition() const {
    return std::string(strings::current().code) + " at " +
           std::to_string(int(kh::presentation::textScale() * 100)) + "%: ";
  }
  bool checkOverlaps = false;

  // The scene as it opens; then, with `closed` closed, each object that starts hidden, shown
  // with its parents.
  void visitScene(const char* scene, std::vector<const char*> hidden, const char* closed,
                  const Visit& visit) {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow(scene), "") << scene;
    kh::HeadlessRunner run(engine);
    run.frames(5);
    visitLayout(engine, scene, visit);
    if (kh::Object* o = closed ? test::findNamed(engine, closed) : nullptr) o->setActive(false);
    for (const char* item : hidden) {
      // "A=text" shows A saying a text that code writes into it (a notice);
      std::string entry = item, sample;
      if (size_t eq = entry.find('='); eq != std::string::npos) {
        sample = entry.substr(eq + 1);
        entry.resize(eq);
      }
      // "A-B" shows A in place of B (a tab over the other, a banner after the prompt).
      const std::string name = entry.substr(0, entry.find('-'));
      const std::string instead = name.size() < entry.size() ? entry.substr(name.size() + 1) : "";
      kh::Object* o = test::findNamed(engine, name);
      ASSERT_NE(o, nullptr) << name;
      if (kh::Text* t = o->getComponent<kh::Text>(); t && !sample.empty()) t->text = sample;
      for (kh::Object* p = o; p; p = p->parent()) p->setActive(true);
      kh::Object* replaced = instead.empty() ? nullptr : test::findNamed(engine, instead);
      if (replaced) replaced->setActive(false);
      // One page of a carousel at a time ("Page1" hides "Page0").
      const std::string stem = o->name().substr(0, o->name().find_last_not_of("0123456789") + 1);
      std::vector<kh::Object*> others;
      for (kh::Object* sibling : o->parent() ? o->parent()->children() : std::vector<kh::Object*>{})
        if (sibling != o && sibling->activeSelf() && sibling->name().starts_with(stem) &&
            sibling->name().size() > stem.size() && stem.size() < o->name().size()) {
          sibling->setActive(false);
          others.push_back(sibling);
        }
      run.frames(60);  // opening animations end
      if (replaced) replaced->setActive(false);
      visitLayout(engine, std::string(scene) + "/" + name, visit);
      o->setActive(false);
      for (kh::Object* sibling : others) sibling->setActive(true);
      if (replaced) replaced->setActive(true);
    }
  }

  // Every screen of the game.
  void visitAll(const Visit& visit) {
    visitScene("Loading", {}, nullptr, visit);
    // With the longest texts code writes into the purchase notices and the results' note.
    visitScene(
        "MainMenu",
        {"NinjaMenu", "ShurikenMenu", "ShopMenu", "AbilitiesMenu", "DefenseMenu-OffenseMenu",
         "SettingsMenu", "SettingsControls", "SettingsKeys", "SettingsStats", "SettingsAccess",
         "SettingsHelp1", "SettingsHelp2", "Page1", "Page2", "NinjaNotice=Need 12,345 rubies",
         "ShurikenNotice=Need 12,345 coins", "OffenseNotice=Reach level 26",
         "DefenseNotice=Need 12,345 rubies", "UpgradeNotice=Need 12,345 coins"},
        "ControlsHelp", visit);
    visitScene("gameplay",
               {"PausePanel", "AdPanel", "GameOverPanel", "GetReady-TapToStart",
                "AssistNote=Speed assist 70%: no best distance"},
               nullptr, visit);
  }

  std::unique_ptr<TextFitter> fitter;
};

TEST_F(TextFit, EveryShippedTextFitsItsRectangleInEveryLanguageAndSize) {
  if (kh::desktop::findFontFile().empty()) GTEST_SKIP() << "no DejaVu Sans font";
  checkOverlaps = true;
  for (const strings::Language& language : strings::languages())
    for (float size : kSizes) {
      strings::setLanguage(language.code);
      kh::presentation::setTextScale(size);
      int texts = 0;
      std::map<std::string, float> reached;  // by scene and object, the least of its showings
      visitAll([&](const Shown& s) {
        ++texts;
        const float r = float(s.fitted.size) / float(std::max(1, s.text.fontSize));
        const std::string object =
            s.where.substr(0, s.where.find('/')) + "/" + s.widget->object->name();
        auto [it, fresh] = reached.try_emplace(object, r);
        if (!fresh) it->second = std::min(it->second, r);
        EXPECT_TRUE(s.fitted.fits)
            << language.code << " at " << size * 100 << "%: " << s.where << " \"" << s.fitted.text
            << "\" (" << s.fitted.width << " x " << s.fitted.height << " in " << s.box << ")";
      });
      EXPECT_GT(texts, 100);
      int full = 0;
      float least = 10;
      for (const auto& [object, r] : reached) {
        full += r >= size - 0.01f ? 1 : 0;
        least = std::min(least, r);
      }
      std::printf("%s at %3.0f%%: %zu texts (%d shown), %d at the full size, the least at %.0f%%\n",
                  language.code, size * 100, reached.size(), texts, full, least * 100);
    }
}

TEST_F(TextFit, EveryShownTextHasItsKeyAndItsGlyphs) {
  if (kh::desktop::findFontFile().empty()) GTEST_SKIP() << "no DejaVu Sans font";
  for (const strings::Language& language : strings::languages()) {
    strings::setLanguage(language.code);
    visitAll([&](const Shown& s) {
      const std::string& english = s.text.text;
      EXPECT_TRUE(!strings::needsKey(english) || strings::hasKey(english) ||
                  strings::isComposed(english))
          << s.where << ": no key for \"" << english << "\"";
      EXPECT_TRUE(TextFitter::hasGlyphs(fitter->font(s.fitted.size, s.fitted.face), s.fitted.text))
          << language.code << ": " << s.where << " \"" << s.fitted.text << "\" lacks a glyph";
    });
  }
}

// The placeholders of a text, in order.
std::vector<std::string> placeholders(const std::string& text) {
  std::vector<std::string> out;
  static const std::regex kPlaceholder(R"(\{[a-z]+\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder);
       it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(TextFit, TheTablesHoldTheSameKeysAndTheFontsTheirGlyphs) {
  if (kh::desktop::findFontFile().empty()) GTEST_SKIP() << "no DejaVu Sans font";
  const auto english = strings::table("en");
  ASSERT_GT(english.size(), 100u);
  std::set<std::string> keys;
  for (const auto& [key, text] : english) {
    keys.insert(key);
    EXPECT_EQ(key, text) << "the English table maps each text to itself";
  }
  TTF_Font* body = fitter->font(32, kh::TextFont::Body);
  ASSERT_NE(body, nullptr);
  for (const strings::Language& language : strings::languages()) {
    std::set<std::string> seen;
    for (const auto& [key, text] : strings::table(language.code)) {
      seen.insert(key);
      EXPECT_TRUE(keys.count(key)) << language.code << ": \"" << key << "\" is no English text";
      EXPECT_FALSE(text.empty()) << language.code << ": \"" << key << "\"";
      EXPECT_EQ(placeholders(text), placeholders(key)) << language.code << ": \"" << text << "\"";
      EXPECT_TRUE(TextFitter::hasGlyphs(body, text)) << language.code << ": \"" << text << "\"";
    }
    for (const std::string& key : keys)
      EXPECT_TRUE(seen.count(key)) << language.code << " has no text for \"" << key << "\"";
  }
}

}  // namespace
