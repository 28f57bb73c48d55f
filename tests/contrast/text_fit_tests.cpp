// Every text of the shipped scenes, as the scene opens and on each panel and page, fits in its
// rectangle at the reference size: texts are drawn on one line per '\n' and a longer line runs
// past its rectangle (over a panel's edge, into its neighbours).
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../ShippedScene.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/desktop/Caches.h"
#include "platform/desktop/Layout.h"
#include "platform/headless/Headless.h"

namespace {

class TextFit : public test::ShippedSceneTest {
 protected:
  void TearDown() override {
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
    fonts.clear();
    ShippedSceneTest::TearDown();
  }

  TTF_Font* font(int size, kh::TextFont face) {
    auto [it, fresh] = fonts.try_emplace({size, int(face)}, nullptr);
    if (fresh) {
      std::filesystem::path file = face == kh::TextFont::Display
                                       ? kh::desktop::findDisplayFontFile()
                                       : kh::desktop::findFontFile();
      it->second = TTF_OpenFont(file.string().c_str(), size);
    }
    return it->second;
  }

  // The widest line of a text, in pixels at the reference size (one pixel per canvas unit).
  int width(const kh::Text& t) {
    TTF_Font* f = font(t.fontSize, t.font);
    if (!f) return 0;
    int widest = 0;
    std::istringstream lines(t.text);
    for (std::string line; std::getline(lines, line);) {
      int w = 0, h = 0;
      if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    return widest;
  }

  void checkLayout(kh::Engine& engine, const std::string& what) {
    kh::desktop::WidgetLayout layout;
    layout.build(engine, {0, 0, 1280, 720});
    for (const kh::desktop::Widget& w : layout.widgets()) {
      const kh::Text* t = w.object->getComponent<kh::Text>();
      if (!t || t->text.empty() || t->color.a <= 0) continue;
      const float scale = w.canvasScale > 0 ? w.scale / w.canvasScale : 1;
      EXPECT_LE(float(width(*t)) * scale, w.rect.w + 4)
          << what << "/" << w.object->name() << " \"" << t->text << "\" in " << w.rect.w;
    }
  }

  // The scene as it opens; then, with `closed` closed, each object that starts hidden, shown
  // with its parents.
  void checkScene(const char* scene, std::vector<const char*> hidden,
                  const char* closed = nullptr) {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow(scene), "") << scene;
    kh::HeadlessRunner run(engine);
    run.frames(5);
    checkLayout(engine, scene);
    if (kh::Object* o = closed ? test::findNamed(engine, closed) : nullptr) o->setActive(false);
    for (const char* name : hidden) {
      kh::Object* o = test::findNamed(engine, name);
      ASSERT_NE(o, nullptr) << name;
      for (kh::Object* p = o; p; p = p->parent()) p->setActive(true);
      run.frames(60);  // opening animations end
      checkLayout(engine, std::string(scene) + "/" + name);
      o->setActive(false);
    }
  }

  std::map<std::pair<int, int>, TTF_Font*> fonts;
};

TEST_F(TextFit, EveryShippedTextFitsItsRectangle) {
  if (kh::desktop::findFontFile().empty()) GTEST_SKIP() << "no DejaVu Sans font";
  ASSERT_EQ(SDL_Init(0), 0);
  ASSERT_EQ(TTF_Init(), 0);
  checkScene("Loading", {});
  checkScene(
      "MainMenu",
      {"NinjaMenu", "ShurikenMenu", "ShopMenu", "AbilitiesMenu", "DefenseMenu", "SettingsMenu",
       "SettingsControls", "SettingsKeys", "SettingsHelp1", "SettingsHelp2", "Page1", "Page2"},
      "ControlsHelp");
  checkScene("gameplay", {"PausePanel", "AdPanel", "GameOverPanel", "GetReady"});
  for (auto& [key, f] : fonts) TTF_CloseFont(f);
  fonts.clear();
  TTF_Quit();
  SDL_Quit();
}

}  // namespace
