// The moment of a fatal hit in the shipped gameplay scene: the hit sound, the flash on the
// ninja, the thing that hit drawn again and picked out, its cause on the offer and the results,
// and the offer held back a moment before it comes in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Scratch.h"
#include "audio/SoundManagerScript.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/Emphasis.h"
#include "run/FatalHit.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"

namespace {

class FatalHitScene : public ::testing::Test {
 protected:
  void SetUp() override {
    kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);  // with the pictures: the ghost shows one
    kh::clearResourceCache();
    kh::setPersistentDataPath(data.path);
    kh::setLogSink([](std::string_view) {});
    kh::setVibrateHook([this](kh::Buzz b) { buzzes.push_back(b); });
    GameController::instance.reset();
  }
  void TearDown() override {
    kh::setVibrateHook({});
    emphasis::setStyle(emphasis::Style::Flash);
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    kh::clearResourceCache();
  }
  void start() {
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    run.frame();
    StartPrompt::instance->Begin();
    run.frames(30);
    buzzes.clear();
  }
  // The ninja meets this object now, as the physics step would report it.
  void touch(kh::Object& o) {
    PlayerScript::instance->onTriggerEnter2D(*o.getComponent<kh::Collider2D>());
  }
  kh::Object* placed(const char* tmpl) {
    kh::Vec3 at = PlayerScript::instance->transform().position();
    return kh::instantiate(kh::loadTemplate(tmpl), {at.x + 6, at.y, 0});  // not met yet
  }
  std::string text(const char* name) {
    kh::Object* o = engine.find(name);
    return o ? o->getComponent<kh::Text>()->text : "(hidden)";
  }
  bool shown(const char* name) { return engine.find(name) != nullptr; }

  test::ScratchFolder data{"fatal-hit"};
  std::vector<kh::Buzz> buzzes;
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
};

TEST_F(FatalHitScene, EachCauseIsNamedOnTheOfferAndTheResults) {
  struct Case {
    const char* what;  // a template, or an edge piece of the scene
    bool placedByTemplate;
    const char* cause;
  };
  const Case cases[] = {{"Templates/Hazards/Kunai2", true, "Hit by a kunai"},
                        {"Templates/Enemies/DemonShot", true, "Hit by a demon shot"},
                        {"BoundaryBottom1_2", false, "Fell off the bottom"},
                        {"BoundaryTop1_2", false, "Flew into the spikes"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    kh::Object* thing = c.placedByTemplate ? placed(c.what) : engine.find(c.what);
    ASSERT_TRUE(thing);
    run.frame();
    const kh::SpriteRenderer* look = thing->getComponent<kh::SpriteRenderer>();
    if (!look) look = thing->children().front()->getComponent<kh::SpriteRenderer>();
    touch(*thing);
    EXPECT_FALSE(thing->activeSelf()) << "gone from the course, as before";
    EXPECT_EQ(text("AdCause"), c.cause);
    EXPECT_EQ(
        engine.find("Canvas")->findChild("GameOverPanel/OverCause")->getComponent<kh::Text>()->text,
        c.cause);
    EXPECT_EQ(buzzes, std::vector<kh::Buzz>{kh::Buzz::FatalHit});
    EXPECT_TRUE(SoundManagerScript::instance->hit_Audio->isPlaying());
    // Drawn again where it was, with its own picture.
    ASSERT_TRUE(shown("HitGhost"));
    const auto* ghost = engine.find("HitGhost")->getComponent<kh::SpriteRenderer>();
    EXPECT_EQ(ghost->sprite, look->sprite);
    EXPECT_NEAR(ghost->transform().position().x, look->transform().position().x, 1e-4);
    EXPECT_NEAR(ghost->transform().position().y, look->transform().position().y, 1e-4);
    EXPECT_TRUE(shown("HitImpact")) << "the flash on the ninja";
    GameplayController::instance->GameOver();
    run.frames(2);
    EXPECT_EQ(text("OverCause"), c.cause);
  }
}

TEST_F(FatalHitScene, TheOfferHoldsBackAMomentAndOnlyTheFirstContactCounts) {
  start();
  kh::Object* kunai = placed("Templates/Hazards/Kunai0");
  kh::Object* shot = placed("Templates/Enemies/DemonShot");
  run.frame();
  EXPECT_FALSE(engine.input().quietKey("Up"));
  touch(*kunai);
  touch(*shot);  // later in the same step: the ninja is already down
  EXPECT_EQ(text("AdCause"), "Hit by a kunai");
  EXPECT_EQ(buzzes.size(), 1u);
  auto* offer = engine.find("AdPanel")->getComponent<kh::RectTransform>();
  auto* scrim = engine.find("AdPanelBackdrop")->getComponent<kh::Image>();
  run.seconds(0.05);  // the hit stop: the frozen run in full view, the offer not yet in
  EXPECT_GE(offer->anchoredPosition.y, 719.0f);
  EXPECT_EQ(scrim->color.a, 0.0f);
  EXPECT_EQ(engine.timeScale(), 0.0f);
  run.seconds(0.4);
  EXPECT_NEAR(offer->anchoredPosition.y, 0.0f, 1.0f);
  EXPECT_TRUE(engine.input().quietKey("Up")) << "on the offer the bounce keys move no focus";
  EXPECT_FALSE(engine.input().quietKey("Down"));
  EXPECT_NEAR(scrim->color.a, 0.65f, 0.01f);
  run.seconds(1.5);
  EXPECT_FALSE(shown("HitGhost")) << "picked out for a moment only";
  EXPECT_FALSE(shown("HitImpact"));
}

// With the emphasis switch on outlines nothing flashes: the ninja and the thing that hit it
// are framed, steadily.
TEST_F(FatalHitScene, OutlinesInsteadOfAFlash) {
  emphasis::setStyle(emphasis::Style::Outline);
  start();
  kh::Object* kunai = placed("Templates/Hazards/Kunai1");
  run.frame();
  const kh::Color body =
      engine.find("Ninja")->findChild("Body")->getComponent<kh::SpriteRenderer>()->color;
  touch(*kunai);
  for (int k = 0; k < 30; ++k) {
    run.frame();
    EXPECT_FALSE(shown("HitImpact"));
    ASSERT_TRUE(shown("NinjaFrame") && shown("HazardFrame"));
    for (kh::Object* bar : engine.find("HazardFrame")->children())
      EXPECT_EQ(bar->getComponent<kh::SpriteRenderer>()->color.a, 1.0f) << "steady";
    EXPECT_EQ(engine.find("Ninja")->findChild("Body")->getComponent<kh::SpriteRenderer>()->color.g,
              body.g);
  }
  // The frame holds the kunai's box.
  kh::Vec3 c = engine.find("HazardFrame")->transform().position();
  EXPECT_NEAR(c.x, kunai->transform().position().x, 1e-3);
  EXPECT_NEAR(c.y, kunai->transform().position().y, 1e-3);
}

}  // namespace
