// Ten minutes of the bot's play in the shipped gameplay scene, frame by frame: no hazard, demon,
// pickup or the ninja is ever drawn behind the HUD (no box of theirs on screen meets the box of
// one of the HUD's widgets), at the window's reference size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "../Scratch.h"
#include "app/Autoplay.h"
#include "combat/AmmoItem.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/desktop/Layout.h"
#include "platform/headless/FakeAds.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"

namespace {

using kh::desktop::Rect;

// The widget layout and the world view are both built from this rectangle, so the boxes compared
// below share one pixel space.
constexpr Rect kScreen{0, 0, 1280, 720};

// The comparisons are strict, so boxes that only touch along an edge do not meet: with a from 0 to
// 10 and b from 10 to 20, 10 < 10 fails.
bool meet(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string show(const Rect& r) {
  char s[64];
  std::snprintf(s, sizeof s, "{%.0f, %.0f, %.0f x %.0f}", r.x, r.y, r.w, r.h);
  return s;
}

// A picture's size in pixels, from its file's header (PNG: width and height at byte 16).
std::pair<int, int> pictureSize(const kh::SpriteRef& s) {
  static std::map<std::string, std::pair<int, int>> known;
  // Each file is read once, however many frames draw it. The 0 x 0 stored here stays if the header
  // cannot be read; such a sprite is then tested as a point at its centre.
  auto [it, fresh] = known.try_emplace(s->file.string(), std::pair{0, 0});
  if (fresh) {
    std::ifstream in(s->file, std::ios::binary);
    unsigned char h[24] = {};
    // The high byte comes first: 0, 0, 5, 0 gives 5 << 8 = 1280.
    if (in.read(reinterpret_cast<char*>(h), 24))
      it->second = {int(h[16] << 24 | h[17] << 16 | h[18] << 8 | h[19]),
                    int(h[20] << 24 | h[21] << 16 | h[22] << 8 | h[23])};
  }
  return it->second;
}

// What a player must see or dodge: hazards, demons, pickups and the ninja.
bool mustSee(const kh::Object& o) {
  // The walk goes up through the parents because a sprite may sit on an untagged child of a tagged
  // object.
  for (const kh::Object* p = &o; p; p = p->parent()) {
    for (const char* tag : {"Kunai", "DemonShot", "Demon", "CoinPickup", "Player"})
      if (p->compareTag(tag)) return true;
    if (p->getComponent<AmmoItem>()) return true;
  }
  return false;
}

// Appends without clearing, so one list gathers several roots. An inactive object ends the
// descent, as its children are inactive with it; a fully transparent sprite is left out, but its
// children are still visited.
void collectSprites(const kh::Object& o, std::vector<const kh::SpriteRenderer*>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* s = o.getComponent<kh::SpriteRenderer>();
      s && s->sprite && s->color.a > 0 && mustSee(o))
    out.push_back(s);
  for (const kh::Object* c : o.children()) collectSprites(*c, out);
}

TEST(HudClear, NothingToSeeOrDodgeIsEverBehindTheHudInTenMinutesOfPlay) {
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  kh::clearResourceCache();
  test::ScratchFolder data("hud-clear");
  kh::setPersistentDataPath(data.path);
  kh::setLogSink([](std::string_view) {});
  kh::random::seed(7);
  GameController::instance.reset();
  kh::ads::setService(std::make_unique<kh::ads::FakeAdService>());  // each video ends at once
  {
    // The inner block destroys the engine before the ad service and the asset root are put back.
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    kh::Object* o = engine.createObject("Autoplay");
    engine.keepAcrossLoads(*o);
    auto* bot = o->addComponent<app::AutoplayBot>();
    bot->watchAds = true;  // continues too: the shield, the lift, the holes a hit leaves
    bot->runsWanted = 1 << 20;
    kh::HeadlessRunner run(engine, 1.0 / 60.0);
    const long frames = 10 * 60 * 60;
    long checked = 0, hudWidgets = 0;
    int failures = 0;
    std::vector<const kh::SpriteRenderer*> sprites;
    for (long f = 0; f < frames; ++f) {
      run.frame();
      kh::desktop::WidgetLayout layout;
      layout.build(engine, kScreen);
      const kh::Object* hud = engine.find("Hud");
      ASSERT_TRUE(hud) << "frame " << f;
      std::vector<const kh::desktop::Widget*> boxes;
      // A widget counts if Hud is among its ancestors. Hud's own box is left out, as are widgets
      // without an area.
      for (const kh::desktop::Widget& w : layout.widgets())
        for (const kh::Object* p = w.object; p; p = p->parent())
          if (p == hud && w.object != hud && w.rect.w > 0 && w.rect.h > 0) {
            boxes.push_back(&w);
            break;
          }
      hudWidgets = std::max(hudWidgets, long(boxes.size()));
      const kh::desktop::WorldView view = kh::desktop::worldView(kScreen);
      sprites.clear();
      for (const kh::Object* root : engine.rootObjects()) collectSprites(*root, sprites);
      for (const kh::SpriteRenderer* s : sprites) {
        auto [pw, ph] = pictureSize(s->sprite);
        const kh::Vec3 scale = s->transform().lossyScale();
        // Picture pixels become world units, then screen pixels: 200 pixels at 100 per unit,
        // scaled by 0.5, are 1 unit, or 72 pixels in a view of 72 per unit. A mirrored sprite has
        // a negative scale; without abs its width would be negative and the overlap test wrong.
        const float w = float(pw) / s->pixelsPerUnit * std::abs(scale.x) * view.pixelsPerUnit;
        const float h = float(ph) / s->pixelsPerUnit * std::abs(scale.y) * view.pixelsPerUnit;
        const kh::Vec2 at = view.toScreen(s->transform().position().xy());
        const Rect box{at.x - w / 2, at.y - h / 2, w, h};
        if (!meet(box, kScreen)) continue;
        ++checked;
        for (const kh::desktop::Widget* hudBox : boxes)
          if (meet(box, hudBox->rect) && failures < 20) {
            // An overlap can last for many frames, so reporting stops after 20.
            ++failures;
            ADD_FAILURE() << "frame " << f << ": " << s->object().name() << " " << show(box)
                          << " behind " << hudBox->object->name() << " " << show(hudBox->rect);
          }
      }
    }
    std::printf("%ld frames, %zu runs, %ld boxes checked against up to %ld HUD widgets\n", frames,
                bot->results.size(), checked, hudWidgets);
    EXPECT_GE(bot->results.size(), 1u) << "a run ended (after its continue) and another began";
    // Guards against passing on an empty screen: on average more than one box a frame must have
    // been compared.
    EXPECT_GT(checked, frames) << "the world was seen";
  }
  kh::ads::setService(nullptr);
  kh::setLogSink({});
  kh::setAssetRoot("assets");
  kh::clearResourceCache();
}

}  // namespace
