// The ghost of the best run: its track (sampled, resampled, written, read back, refused when
// damaged), and the ghost and its marker in the shipped gameplay scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "../ShippedScene.h"
#include "audio/settings/Settings.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "platform/headless/Headless.h"
#include "rewards/DailyCourse.h"
#include "rewards/GhostRunner.h"
#include "rewards/GhostTrack.h"
#include "rewards/KeptFiles.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

namespace {

namespace fs = std::filesystem;

TEST(GhostTracks, ResampleARunAndPlaceItBetweenPoints) {
  TrackRecorder rec;
  rec.reset(100);
  rec.add(100, {0, 0});  // the start prompt: frozen time, the latest place stands
  rec.add(100, {1, 0});
  for (int k = 1; k <= 60; ++k) rec.add(100 + k / 60.0, {1 + 3.0f * float(k) / 60, float(k)});
  const GhostTrack t = rec.finish(42);
  EXPECT_EQ(t.distance, 42);
  ASSERT_EQ(t.points.size(), 21u);  // 0 to 1 s every 0.05 s
  EXPECT_EQ(t.points[0], (kh::Vec2{1, 0}));
  EXPECT_NEAR(t.points[10].x, 2.5f, 1e-4f);
  EXPECT_NEAR(t.points[10].y, 30.0f, 1e-3f);
  kh::Vec2 p;
  ASSERT_TRUE(t.at(0.525, p));
  EXPECT_NEAR(p.y, 31.5f, 1e-3f);
  EXPECT_TRUE(t.at(1.0, p));
  EXPECT_FALSE(t.at(1.01, p));  // the run had ended
  EXPECT_FALSE(t.at(-0.1, p));
  EXPECT_EQ(t.end(), t.points.back());
}

TEST(GhostTracks, ComeBackFromTheirTextAndRefuseDamage) {
  GhostTrack t;
  t.distance = 153;
  t.points = {{-6, 0}, {-5.85f, 0.25f}, {459.5f, -3.125f}};
  const std::string text = trackText(t);
  GhostTrack back;
  ASSERT_EQ(parseTrack(text, back), "");
  EXPECT_EQ(back.distance, 153);
  ASSERT_EQ(back.points.size(), 3u);
  EXPECT_EQ(back.points[2], (kh::Vec2{459.5f, -3.125f}));

  std::string flipped = text;
  flipped[text.find("459")] = '8';
  std::string tooMany = text;
  tooMany.replace(text.find("points 3"), 8, "points 9999999");
  for (const auto& [bad, why] : std::vector<std::pair<std::string, std::string>>{
           {"", "not a track"},
           {"kagehop track 2\n" + text.substr(16), "not a track"},
           {flipped, "checksum"},
           {text.substr(0, text.size() / 2), "checksum"},
           {tooMany, "checksum"}}) {
    GhostTrack out;
    EXPECT_NE(parseTrack(bad, out).find(why), std::string::npos) << bad.substr(0, 40);
  }
}

class ShippedGhost : public test::ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    settings::load();
    // The best run rose from the bottom to the middle over two seconds and ended at x = 0.
    GhostTrack t;
    t.distance = 42;
    for (int i = 0; i <= 40; ++i)
      t.points.push_back({-6 + 0.15f * float(i), -6 + 0.15f * float(i)});
    const std::string text = trackText(t);
    kh::storage::write(kept::bestTrack(), text);
  }
};

TEST_F(ShippedGhost, RunsWhereTheBestRunWasAndMarksItsEnd) {
  kh::Engine engine;
  ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
  const double loaded = engine.time();  // the run's time counts from its scene's load
  kh::HeadlessRunner run(engine);
  run.frame();
  kh::Object* ghost = engine.find("Ghost");
  ASSERT_TRUE(ghost);
  const GhostRunner* runner = ghost->getComponent<GhostRunner>();
  ASSERT_TRUE(runner && runner->track());
  kh::Object* ninja = ghost->findChild("GhostNinja");
  kh::Object* marker = ghost->findChild("GhostMarker");
  EXPECT_TRUE(marker->activeInHierarchy());
  EXPECT_FLOAT_EQ(marker->transform().position().x, -6 + 0.15f * 40);
  const std::string& label = marker->findChild("GhostLabel")->getComponent<kh::WorldText>()->text;
  EXPECT_EQ(label, "Best 42 m");
  kh::strings::setLanguage("de");  // drawn as the canvas's texts are, in the player's language
  EXPECT_EQ(kh::strings::lookup(label), "Rekord 42 m");
  kh::strings::setLanguage("en");
  // Behind the course's pickups and hazards, and never a body or a collider.
  const int order = ninja->getComponent<kh::SpriteRenderer>()->sortingOrder;
  for (const char* path : {"Templates/Hazards/Kunai0", "Templates/Course/CoinGroup0",
                           "Templates/Pickups/AmmoPickup"}) {
    kh::Object* o = kh::instantiate(kh::loadTemplate(path), {0, 100, 0});
    ASSERT_TRUE(o) << path;
    auto walk = [&](auto& self, const kh::Object& at) -> void {
      if (const auto* s = at.getComponent<kh::SpriteRenderer>()) {
        EXPECT_LT(order, s->sortingOrder) << path << " " << at.name();
      }
      for (const kh::Object* c : at.children()) self(self, *c);
    };
    walk(walk, *o);
  }
  for (kh::Object* o : {ghost, ninja, marker})
    EXPECT_FALSE(o->getComponentInChildren<kh::Collider2D>() ||
                 o->getComponentInChildren<kh::Rigidbody2D>());

  // The run's own ninja bounces on; the ghost goes as the best run went.
  StartPrompt::instance->Begin();
  for (int i = 0; i < 3; ++i) {
    PlayerScript::instance->PlayerMoveUp();
    run.seconds(0.35);
  }
  const double t = engine.time() - loaded;
  ASSERT_GT(t, 1.0);
  EXPECT_TRUE(ninja->activeInHierarchy());
  EXPECT_NEAR(ninja->transform().position().x, -6 + 3 * float(t), 1e-3f);
  EXPECT_NEAR(ninja->transform().position().y, -6 + 3 * float(t), 1e-3f);
  for (int i = 0; i < 3; ++i) {
    PlayerScript::instance->PlayerMoveUp();
    run.seconds(0.35);
  }
  ASSERT_GT(engine.time() - loaded, 2.0);
  EXPECT_FALSE(ninja->activeInHierarchy());  // past the end of the best run: only the marker
  EXPECT_TRUE(marker->activeInHierarchy());
}

TEST_F(ShippedGhost, StaysAwayWhenSwitchedOffOrWithoutItsTrack) {
  daily::setToday(daily::Date{2026, 12, 30});
  for (const bool isDaily : {false, true}) {
    settings::current().ghost = isDaily;  // off; then on, in a daily run with no day's best
    kh::Engine engine;
    engine.setSceneReplaceHook([](const std::string& name) { daily::sceneStarting(name); });
    kh::HeadlessRunner run(engine);
    if (isDaily)
      daily::play();
    else
      kh::SceneManager::loadScene("gameplay");
    run.frames(3);
    kh::Object* ghost = engine.find("Ghost");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(bool(daily::playing()), isDaily);
    EXPECT_FALSE(ghost->getComponent<GhostRunner>()->track());
    EXPECT_FALSE(ghost->findChild("GhostNinja")->activeInHierarchy());
    EXPECT_FALSE(ghost->findChild("GhostMarker")->activeInHierarchy());
  }
  daily::sceneStarting("MainMenu");
  daily::setToday(std::nullopt);
  settings::current().ghost = true;
}

}  // namespace
