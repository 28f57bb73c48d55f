// The run's sound cues in the shipped gameplay scene: a demon coming into play, a demon's shot
// and an ability whose cooldown ran out each show a cue at the screen's edge for a moment; with
// the option off nothing is added.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../Scratch.h"
#include "access/AccessibleRun.h"
#include "audio/settings/Settings.h"
#include "combat/ButtonLockControlScript.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "run/StartPrompt.h"

namespace {

class SoundCues : public ::testing::Test {
 protected:
  void start(bool cues) {
    kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);
    kh::clearResourceCache();
    kh::setPersistentDataPath(data.path);
    kh::setLogSink([](std::string_view) {});
    std::ofstream(data.path / "settings.json") << (cues ? R"({"soundCues": true})" : "{}");
    settings::load();
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    run.frame();
    StartPrompt::instance->Begin();
    run.frame();
    // Nothing ends the run meanwhile.
    engine.find("Ninja")->setActive(false);
    cuesOf = engine.findObjectOfType<AccessibleRun>();
    ASSERT_NE(cuesOf, nullptr);
  }
  void TearDown() override {
    kh::setLogSink({});
    kh::setAssetRoot("assets");
  }
  // The shown cue discs, with the side of the screen they stand at (0 left, 1 right).
  std::vector<std::pair<float, std::string>> discs() {
    std::vector<std::pair<float, std::string>> out;
    for (kh::Object* c : engine.find("Canvas")->children())
      if (c->name() == "SoundCue" && c->activeInHierarchy()) {
        const kh::SpriteRef& icon = c->findChild("Icon")->getComponent<kh::Image>()->sprite;
        out.emplace_back(c->getComponent<kh::RectTransform>()->anchorMin.x,
                         icon ? icon->path : "(none)");
      }
    return out;
  }
  kh::Vec3 camera() { return kh::Camera::main()->transform().position(); }

  test::ScratchFolder data{"sound-cues"};
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  AccessibleRun* cuesOf = nullptr;
};

TEST_F(SoundCues, ADemonAndItsShotShowAtTheEdgeTheyComeFrom) {
  start(true);
  const int before = cuesOf->cuesShown();
  kh::instantiate(kh::loadTemplate("Templates/Enemies/Demon"), camera() + kh::Vec3{-12, 2, 10});
  run.frame();
  run.frame();
  auto shown = discs();
  ASSERT_EQ(cuesOf->cuesShown(), before + 1);
  EXPECT_EQ(shown.back(), std::make_pair(0.0f, std::string("Sprites/Enemies/demon")));
  kh::instantiate(kh::loadTemplate("Templates/Enemies/DemonShot"), camera() + kh::Vec3{9, 0, 10});
  run.frame();
  run.frame();
  shown = discs();
  ASSERT_EQ(cuesOf->cuesShown(), before + 2);
  EXPECT_EQ(shown.back().first, 1.0f);
  EXPECT_EQ(shown.back().second, "Sprites/Enemies/demonShot");
  for (const char* tag : {"Demon", "DemonShot"})  // no more shots come
    for (kh::Object* o : engine.findAllWithTag(tag)) engine.destroy(*o);
  run.seconds(cuesOf->cueSeconds + 0.2f);
  EXPECT_EQ(cuesOf->cuesShown(), 0) << "a cue lasts a moment";
}

TEST_F(SoundCues, AnAbilityWhoseCooldownRanOutIsRinged) {
  start(true);
  auto* lock = engine.findObjectOfType<ButtonLockControlScript>();
  ASSERT_NE(lock, nullptr);
  kh::Object* ring = lock->object().findChild("ReadyCue");
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->activeSelf());
  lock->lockImage->object().setActive(true);  // a cooldown runs
  run.frame();
  lock->lockImage->object().setActive(false);  // and ends
  run.frame();
  EXPECT_TRUE(ring->activeSelf());
  run.seconds(cuesOf->cueSeconds + 0.2f);
  EXPECT_FALSE(ring->activeSelf());
}

TEST_F(SoundCues, OffByDefaultNothingIsAdded) {
  start(false);
  kh::instantiate(kh::loadTemplate("Templates/Enemies/Demon"), camera() + kh::Vec3{-12, 2, 10});
  run.frames(3);
  EXPECT_EQ(cuesOf->cuesShown(), 0);
  EXPECT_TRUE(discs().empty());
  EXPECT_EQ(engine.find("ReadyCue"), nullptr);
}

}  // namespace
