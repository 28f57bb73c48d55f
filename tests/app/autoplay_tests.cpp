// The bot on the shipped scenes: its answers to the continue offer are the player's buttons.
#include <gtest/gtest.h>

#include <filesystem>

#include "../Scratch.h"
#include "app/Autoplay.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/ads/LocalAds.h"
#include "platform/headless/Headless.h"
#include "run/GameplayController.h"

namespace fs = std::filesystem;

namespace {

// "No thanks" from the bot slides the offer out as the button does; the results open at the
// end of the slide-out, with the offer gone from the screen.
TEST(Autoplay, ADeclineSlidesTheOfferOutBeforeTheResults) {
  const fs::path dir = test::scratchFolder("autoplay-decline");
  kh::setPersistentDataPath(dir);
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  kh::setLogSink([](std::string_view) {});
  kh::random::seed(3);
  kh::ads::setService(std::make_unique<kh::ads::LocalAdService>());
  {
    kh::Engine engine;
    kh::HeadlessRunner run(engine);
    ASSERT_EQ(engine.loadSceneNow("Loading"), "");
    kh::Object* o = engine.createObject("Autoplay");
    engine.keepAcrossLoads(*o);
    o->addComponent<app::AutoplayBot>()->watchAds = false;
    bool declined = false;
    app::onBotAction = [&declined](app::BotAction a) {
      declined = declined || a == app::BotAction::Decline;
    };
    run.runUntil([&declined] { return declined; }, 60 * 60 * 10);
    app::onBotAction = {};
    ASSERT_TRUE(declined) << "the bot's run met no offer";
    GameplayController* gc = GameplayController::instance.get();
    EXPECT_FALSE(gc->isOver()) << "the results opened at once";
    ASSERT_TRUE(gc->ad_Anim);
    EXPECT_EQ(gc->ad_Anim->currentState(), "AdPanelOut");
    run.runUntil([gc] { return gc->isOver(); }, 60 * 5);
    ASSERT_TRUE(gc->isOver()) << "the results never opened";
    EXPECT_FALSE(gc->ad_Panel && gc->ad_Panel->activeInHierarchy());
  }
  kh::ads::setService(nullptr);
  kh::setLogSink({});
  test::removeFolder(dir);
}

}  // namespace
