// Every text of the shipped scenes, as the scene opens and on each panel and page, in every
// language and at every text size: it fits its rectangle as the drawer fits it (at least at its
// own size; a longer line would run past its rectangle, over a panel's edge, into its
// neighbours), the string table has its key, and its font has each of its glyphs. The tables
// themselves agree with each other.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ShippedScene.h"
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
  std::string box;  // "W x H" in canvas units
};
using Visit = std::function<void(const Shown&)>;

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
    for (const kh::desktop::Widget& w : layout.widgets()) {
      const kh::Text* t = w.object->getComponent<kh::Text>();
      if (!t || t->text.empty() || t->color.a <= 0) continue;
      visit({what + "/" + w.object->name(), *t, fitter->fit(*t, w.boxWidth(), w.boxHeight()),
             std::to_string(int(w.boxWidth())) + " x " + std::to_string(int(w.boxHeight()))});
    }
  }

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
    for (const char* name : hidden) {
      kh::Object* o = test::findNamed(engine, name);
      ASSERT_NE(o, nullptr) << name;
      for (kh::Object* p = o; p; p = p->parent()) p->setActive(true);
      run.frames(60);  // opening animations end
      visitLayout(engine, std::string(scene) + "/" + name, visit);
      o->setActive(false);
    }
  }

  // Every screen of the game.
  void visitAll(const Visit& visit) {
    visitScene("Loading", {}, nullptr, visit);
    visitScene("MainMenu",
               {"NinjaMenu", "ShurikenMenu", "ShopMenu", "AbilitiesMenu", "DefenseMenu",
                "SettingsMenu", "SettingsControls", "SettingsKeys", "SettingsStats",
                "SettingsHelp1", "SettingsHelp2", "Page1", "Page2"},
               "ControlsHelp", visit);
    visitScene("gameplay", {"PausePanel", "AdPanel", "GameOverPanel", "GetReady"}, nullptr, visit);
  }

  std::unique_ptr<TextFitter> fitter;
};

TEST_F(TextFit, EveryShippedTextFitsItsRectangleInEveryLanguageAndSize) {
  if (kh::desktop::findFontFile().empty()) GTEST_SKIP() << "no DejaVu Sans font";
  for (const strings::Language& language : strings::languages())
    for (float size : kSizes) {
      strings::setLanguage(language.code);
      kh::presentation::setTextScale(size);
      int texts = 0, full = 0;
      float least = 10;
      visitAll([&](const Shown& s) {
        ++texts;
        const float reached = float(s.fitted.size) / float(std::max(1, s.text.fontSize));
        least = std::min(least, reached);
        if (reached >= size - 0.01f) ++full;
        EXPECT_TRUE(s.fitted.fits)
            << language.code << " at " << size * 100 << "%: " << s.where << " \"" << s.fitted.text
            << "\" (" << s.fitted.width << " x " << s.fitted.height << " in " << s.box << ")";
      });
      EXPECT_GT(texts, 100);
      std::printf("%s at %3.0f%%: %d texts, %d at the full size, the smallest at %.0f%%\n",
                  language.code, size * 100, texts, full, least * 100);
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
