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
#include "app/ReplayViewer.h"
#include "menus/ItemInfo.h"
#include "platform/Engine.h"
#include "platform/Presentation.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "platform/desktop/Caches.h"
#include "platform/desktop/Layout.h"
#include "platform/desktop/TextFit.h"
#include "platform/headless/Headless.h"
#include "run/DeathCause.h"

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

  // One object of a showing: shown with its parents (one page of a carousel at a time), and
  // what stood in its place hidden.
  struct Shown1 {
    kh::Object* object = nullptr;
    kh::Object* replaced = nullptr;
    std::vector<kh::Object*> siblings;  // the carousel's other pages, hidden meanwhile
    std::vector<std::string> samples;   // texts code writes into it, one a visit
  };

  // "A" shows A; "A-B" shows A in place of B (a tab over the other, a banner after the
  // prompt); "A=t1|t2" shows A saying the texts code writes into it, one after the other.
  Shown1 show(kh::Engine& engine, const std::string& item) {
    Shown1 s;
    std::string entry = item;
    if (size_t eq = entry.find('='); eq != std::string::npos) {
      for (size_t at = eq + 1;;) {
        const size_t bar = entry.find('|', at);
        s.samples.push_back(entry.substr(at, bar == std::string::npos ? bar : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
      }
      entry.resize(eq);
    }
    const std::string name = entry.substr(0, entry.find('-'));
    const std::string instead = name.size() < entry.size() ? entry.substr(name.size() + 1) : "";
    s.object = test::findNamed(engine, name);
    if (!s.object) {
      ADD_FAILURE() << name;
      return s;
    }
    for (kh::Object* p = s.object; p; p = p->parent()) p->setActive(true);
    s.replaced = instead.empty() ? nullptr : test::findNamed(engine, instead);
    if (s.replaced) s.replaced->setActive(false);
    // One page of a carousel at a time ("Page1" hides "Page0").
    kh::Object* o = s.object;
    const std::string stem = o->name().substr(0, o->name().find_last_not_of("0123456789") + 1);
    for (kh::Object* sibling : o->parent() ? o->parent()->children() : std::vector<kh::Object*>{})
      if (sibling != o && sibling->activeSelf() && sibling->name().starts_with(stem) &&
          sibling->name().size() > stem.size() && stem.size() < o->name().size()) {
        sibling->setActive(false);
        s.siblings.push_back(sibling);
      }
    return s;
  }

  // The scene as it opens; then, with `closed` closed, each showing: the objects of an entry
  // (joined by "&") shown together, once for each of the samples.
  void visitScene(const char* scene, const std::vector<std::string>& showings, const char* closed,
                  const Visit& visit, const std::function<void(kh::Engine&)>& added = {}) {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow(scene), "") << scene;
    if (added) added(engine);
    kh::HeadlessRunner run(engine);
    run.frames(5);
    visitLayout(engine, scene, visit);
    if (kh::Object* o = closed ? test::findNamed(engine, closed) : nullptr) o->setActive(false);
    for (const std::string& showing : showings) {
      std::vector<Shown1> shown;
      for (size_t at = 0;;) {
        const size_t amp = showing.find('&', at);
        shown.push_back(
            show(engine, showing.substr(at, amp == std::string::npos ? amp : amp - at)));
        if (amp == std::string::npos) break;
        at = amp + 1;
      }
      run.frames(60);  // opening animations end
      size_t visits = 1;
      for (Shown1& s : shown) {
        if (s.replaced) s.replaced->setActive(false);
        visits = std::max(visits, s.samples.size());
      }
      const std::string where =
          std::string(scene) + "/" + (shown[0].object ? shown[0].object->name() : std::string("?"));
      for (size_t k = 0; k < visits; ++k) {
        for (Shown1& s : shown)
          if (kh::Text* t = s.object ? s.object->getComponent<kh::Text>() : nullptr;
              t && !s.samples.empty())
            t->text = s.samples[k % s.samples.size()];
        visitLayout(engine, where, visit);
      }
      for (auto s = shown.rbegin(); s != shown.rend(); ++s) {
        if (s->object) s->object->setActive(false);
        for (kh::Object* sibling : s->siblings) sibling->setActive(true);
        if (s->replaced) s->replaced->setActive(true);
      }
    }
  }

  // Every name, or every line, of a catalogue's items, as a list of samples.
  static std::string itemSamples(Catalogue c, bool names) {
    std::string out;
    for (int i = 0;; ++i) {
      const ItemInfo info = itemInfo(c, i);
      if (info.name.empty()) break;
      out += (out.empty() ? "" : "|") + (names ? info.name : info.line);
    }
    return out;
  }

  // The shop's caption of each catalogue: every item's name and line, and the buy button's
  // states with the longest numbers.
  static std::vector<std::string> shopCaptions() {
    const std::string states =
        "=You can buy it.|12,345 more coins needed|1 more coin needed|12,345 more rubies "
        "needed|1 more ruby needed|Reach level 26 to buy it.|Meant for level 26, yet yours to buy.";
    std::vector<std::string> out;
    for (auto [prefix, c] : {std::pair{"Ninja", Catalogue::Ninja},
                             {"Shuriken", Catalogue::Shuriken},
                             {"Offense", Catalogue::Offense},
                             {"Defense", Catalogue::Defense}}) {
      const std::string p = prefix;
      out.push_back(p + "ItemName=" + itemSamples(c, true) + "&" + p +
                    "ItemLine=" + itemSamples(c, false) + "&" + p + "BuyState" + states);
    }
    return out;
  }

  // What ended the run, each cause in turn.
  static std::string causes() {
    std::string out;
    for (DeathCause c : {DeathCause::DemonShot, DeathCause::Kunai, DeathCause::FellOffTheBottom,
                         DeathCause::FlewIntoTheSpikes})
      out += (out.empty() ? "" : "|") + std::string(deathCauseText(c));
    return out;
  }

  // Every screen of the game.
  void visitAll(const Visit& visit) {
    visitScene("Loading", {}, nullptr, visit);
    // With the longest texts code writes into the purchase notices, the captions, the daily
    // lines and the Progress page.
    std::vector<std::string> menu = {
        "NinjaMenu",
        "ShurikenMenu",
        "ShopMenu",
        "AbilitiesMenu",
        "DefenseMenu-OffenseMenu",
        "SettingsMenu",
        "SettingsControls",
        "SettingsKeys",
        "SettingsStats&StatsOpenReplay",
        "SettingsAccess",
        "SettingsProgress&ProgressWhere=Exports are saved in ~/Downloads; Import reads the "
        "newest one there.|Exports download to this device.",
        "SettingsHelp1",
        "SettingsHelp2",
        "Page1",
        "Page2",
        "NinjaNotice=Need 12,345 rubies",
        "ShurikenNotice=Need 12,345 coins",
        "OffenseNotice=Reach level 26",
        "DefenseNotice=Need 12,345 rubies",
        "UpgradeNotice=Need 12,345 coins",
        "DailyBest=A new course every day|Today's best: 12345 m"};
    for (const std::string& caption : shopCaptions()) menu.push_back(caption);
    // The menus' catalogue panels show their captions over the page they stand on.
    visitScene("MainMenu", menu, "ControlsHelp", visit);
    visitScene("gameplay",
               {"PausePanel", "AdPanel&AdCause=" + causes(), "GameOverPanel", "GetReady-TapToStart",
                "DailyBadge=Daily course 2026-12-30",
                "OverReplay&OverCause=" + causes() +
                    "&AssistNote=Speed assist 70%: no best distance&DailyResult=New daily best: "
                    "12345 m!|Today's best: 12345 m (not beaten)"},
               nullptr, visit, app::addReplayOverlay);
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

TEST_F(TextFit, ALargerTextKeepsItsLinesAndAButtonsLabelItsFace) {
  if (kh::desktop::findFontFile().empty()) GTEST_SKIP() << "no DejaVu Sans font";
  const std::string line = "Level icons show the level each ability is meant for.";
  // At 150 % in a box two lines high: as large as it fits on its one line, never broken.
  const FittedText& larger = fitter->fit(line, 18, kh::TextFont::Body, 1.5f, 480, 40);
  EXPECT_TRUE(larger.fits);
  EXPECT_EQ(larger.text.find('\n'), std::string::npos) << larger.text;
  EXPECT_GE(larger.size, 18);
  // Too wide at its own size: broken into the lines the box holds.
  const FittedText& own = fitter->fit(line, 18, kh::TextFont::Body, 1.5f, 300, 50);
  EXPECT_TRUE(own.fits);
  EXPECT_EQ(own.size, 18);
  EXPECT_NE(own.text.find('\n'), std::string::npos);
  // A button's label stays on its face: two lines need a taller button than one.
  const std::string label = "Wiederholung exportieren";
  EXPECT_FALSE(fitter->fit(label, 24, kh::TextFont::Body, 1, 220, 52, true).fits);
  EXPECT_TRUE(fitter->fit(label, 24, kh::TextFont::Body, 1, 220, 52, false).fits);
  EXPECT_TRUE(fitter->fit(label, 24, kh::TextFont::Body, 1, 220, 70, true).fits);
  const FittedText& onFace = fitter->fit("Help", 28, kh::TextFont::Body, 1.5f, 230, 50, true);
  EXPECT_LE(float(onFace.height), 50 * TextFitter::kButtonFace);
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
