// Layout of the shipped scenes' modal panels: each panel's backdrop covers the screen even at
// the size its opening animation starts from, and every shown widget of a panel lies inside it.
// And the run's prompts let taps through to the play area.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../ShippedScene.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/desktop/Layout.h"
#include "platform/headless/Headless.h"

namespace {

namespace fs = std::filesystem;
using kh::desktop::Rect;

constexpr Rect kScreen{0, 0, 1280, 720};
// The smallest scale a panel's opening animation shows it at.
constexpr float kSmallestOpening = 0.2f;

std::string show(Rect r) {
  return "{" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
         std::to_string(int(r.w)) + ", " + std::to_string(int(r.h)) + "}";
}

bool holds(Rect outer, Rect inner, float slack = 1) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}

void collect(kh::Object& o, std::vector<kh::Object*>& out) {
  out.push_back(&o);
  for (kh::Object* c : o.children()) collect(*c, out);
}

class PanelLayout : public test::ShippedSceneTest {
 protected:
  // Every modal panel of a scene (an object with a "<name>Backdrop" child), shown in turn.
  void checkScene(const char* scene) {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow(scene), "") << scene;
    kh::HeadlessRunner run(engine);
    run.frames(5);
    std::vector<kh::Object*> all;
    for (kh::Object* root : engine.rootObjects()) collect(*root, all);
    int panels = 0;
    for (kh::Object* panel : all) {
      kh::Object* backdrop = nullptr;
      for (kh::Object* c : panel->children())
        if (c->name() == panel->name() + "Backdrop") backdrop = c;
      if (!backdrop) continue;
      ++panels;
      SCOPED_TRACE(std::string(scene) + "/" + panel->name());
      std::vector<kh::Object*> hiddenUp;
      for (kh::Object* p = panel; p; p = p->parent())
        if (!p->activeSelf()) {
          hiddenUp.push_back(p);
          p->setActive(true);
        }
      run.frames(60);  // the opening animation ends

      kh::desktop::WidgetLayout layout;
      const kh::Vec3 scale = panel->transform().localScale();
      panel->transform().setLocalScale(scale * kSmallestOpening);
      layout.build(engine, kScreen);
      const kh::desktop::Widget* cover = layout.find(backdrop);
      ASSERT_NE(cover, nullptr);
      EXPECT_TRUE(holds(cover->rect, kScreen, 0))
          << "the backdrop at a fifth of its size: " << show(cover->rect);
      panel->transform().setLocalScale(scale);

      layout.build(engine, kScreen);
      const kh::desktop::Widget* body = layout.find(panel);
      ASSERT_NE(body, nullptr);
      std::vector<kh::Object*> inside;
      collect(*panel, inside);
      for (kh::Object* o : inside) {
        const kh::desktop::Widget* w = layout.find(o);
        if (o == panel || o == backdrop || !w || !o->activeInHierarchy()) continue;
        EXPECT_TRUE(holds(body->rect, w->rect))
            << o->name() << " " << show(w->rect) << " outside its panel " << show(body->rect);
      }
      for (kh::Object* p : hiddenUp) p->setActive(false);
      run.frames(2);
    }
    EXPECT_GT(panels, 0) << scene;
  }
};

TEST_F(PanelLayout, BackdropsCoverTheScreenAndWidgetsStayInsideTheirPanels) {
  checkScene("MainMenu");
  checkScene("gameplay");
}

// A first tap lands on the prompt that asks for it: it must reach the play area ("Jump").
TEST_F(PanelLayout, TapsOnTheStartAndReadyPromptsReachThePlayArea) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  kh::HeadlessRunner run(engine);
  run.frames(2);
  for (const char* name : {"TapToStart", "GetReady"}) {
    SCOPED_TRACE(name);
    kh::Object* prompt = engine.find("Canvas")->findChild(name);
    ASSERT_NE(prompt, nullptr);
    prompt->setActive(true);
    kh::desktop::WidgetLayout layout;
    layout.build(engine, kScreen);
    const kh::desktop::Widget* w = layout.find(prompt);
    ASSERT_NE(w, nullptr);
    for (float fx : {0.1f, 0.5f, 0.9f})
      EXPECT_EQ(
          kh::desktop::hitTest(layout, w->rect.x + w->rect.w * fx, w->rect.y + w->rect.h / 2).kind,
          kh::desktop::Hit::Kind::PlayArea)
          << fx;
    prompt->setActive(false);
  }
}

}  // namespace
