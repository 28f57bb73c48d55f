// A run played through the player's own input (keys, taps on the HUD and the panels),
// recorded and played back in the same process: the replay reaches the same results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../HeldWrite.h"
#include "../Scratch.h"
#include "app/ReplayPlayer.h"
#include "app/RunRecorder.h"
#include "audio/settings/Settings.h"
#include "menus/MenuController.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/ads/LocalAds.h"
#include "platform/headless/Headless.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

namespace fs = std::filesystem;

namespace {

void tap(kh::Engine& engine, const char* path) {
  kh::Object* o = app::findByPath(engine, path);
  ASSERT_TRUE(o) << path;
  o->getComponent<kh::Button>()->click();
}

struct Played {
  int distance = -1, coins = -1, rubies = -1;
  bool watched = false;
};

// Plays one run: bounces with the Up key, 45 XP from X, a pause and a resume by the buttons, a
// pause on focus loss, and the continue offer answered by the button (watched or declined).
Played play(kh::Engine& engine, bool watch) {
  kh::HeadlessRunner run(engine);
  run.runUntil([] { return MenuController::instance.get() != nullptr; }, 60 * 10);
  if (MenuController* menu = MenuController::instance.get()) menu->PlayGame();
  run.runUntil([] { return GameplayController::instance.get() != nullptr; }, 60);
  Played out;
  int nextBounce = 0;
  bool tappedWatch = false;
  for (int f = 0; f < 60 * 120; ++f) {
    GameplayController* gc = GameplayController::instance.get();
    if (!gc) break;
    if (gc->isOver()) {
      // A declined offer is used up too: only a tap on Watch shows the video.
      out = {gc->score_Count, gc->coin_Score_Count, gc->ruby_Score_Count,
             tappedWatch && gc->hasSeenRewardedAd};
      run.frame();  // the recorder sees the end of the run
      break;
    }
    // The player bounces when the ninja sinks below the middle, as someone watching would.
    PlayerScript* ninja = PlayerScript::instance.get();
    const bool low = ninja && ninja->transform().position().y < -1.0f;
    if (low && f >= nextBounce) {
      engine.input().keyEvent(kh::Key::Up, true);
      nextBounce = f + 20;
    } else if (f == nextBounce - 18) {
      engine.input().keyEvent(kh::Key::Up, false);
    }
    if (f == 2) engine.input().keyEvent(kh::Key::Up, true);  // past "Tap to start"
    if (f == 3) engine.input().keyEvent(kh::Key::Up, false);
    if (f == 90) engine.input().keyEvent(kh::Key::X, true);
    if (f == 91) engine.input().keyEvent(kh::Key::X, false);
    if (f == 150) tap(engine, "Canvas/Hud/PauseButton");
    if (f == 200) tap(engine, "Canvas/PausePanel/Resume");
    if (f == 300) engine.notifyApplicationPause(true);  // the window lost the focus
    if (f == 360) tap(engine, "Canvas/PausePanel/Resume");
    if (gc->offerOpen() && kh::engine().timeScale() == 0 && !gc->hasSeenRewardedAd) {
      tap(engine, watch ? "Canvas/AdPanel/Watch" : "Canvas/AdPanel/NoThanks");
      tappedWatch = tappedWatch || watch;
    }
    run.frame();
  }
  return out;
}

class InputReplay : public ::testing::TestWithParam<bool> {};

TEST_P(InputReplay, ReachesTheSameResults) {
  const fs::path dir = test::scratchFolder("input-replay");
  kh::setPersistentDataPath(dir);
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  kh::setLogSink([](std::string_view) {});
  kh::random::seed(11);
  // The replay's write is held on a slow disk: "Watch replay" waits for it.
  test::Gate gate;
  kh::storage::setFaultHook([&](kh::storage::Step s, const fs::path& f, const fs::path&) {
    if (s == kh::storage::Step::Write && f.filename() == "last_run.replay") gate.wait();
    return 0;
  });
  Played played;
  {
    kh::ads::LocalAdService::Options quick;
    kh::ads::setService(
        std::make_unique<app::RecordingAds>(std::make_unique<kh::ads::LocalAdService>(quick)));
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("Loading"), "");
    kh::Object* o = engine.createObject("RunRecorder");
    engine.keepAcrossLoads(*o);
    o->addComponent<app::RunRecorder>();
    played = play(engine, GetParam());
  }
  kh::ads::setService(nullptr);
  ASSERT_GE(played.distance, 0) << "the run did not end";
  EXPECT_GT(played.distance, 10);
  EXPECT_EQ(played.watched, GetParam());
  fs::path watched;
  app::RunRecorder::openLastRun([&](const fs::path& f) { watched = f; });
  gate.waitEntered();
  kh::storage::deliver();
  EXPECT_TRUE(watched.empty()) << "the viewer is not started before its replay is on disk";
  gate.open();
  kh::storage::flush();  // the frame loop hears that it has landed
  kh::storage::setFaultHook({});
  ASSERT_EQ(watched, dir / "last_run.replay");
  ASSERT_TRUE(fs::exists(watched));
  testing::internal::CaptureStdout();
  app::Options options;
  options.headless = true;
  options.replay = (dir / "last_run.replay").string();
  EXPECT_EQ(app::playReplay(options), 0);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(
      printed.find("distance " + std::to_string(played.distance) + ", coins " +
                   std::to_string(played.coins) + ", rubies " + std::to_string(played.rubies)),
      std::string::npos)
      << printed;
  kh::setLogSink({});
  test::removeFolder(dir);
}

// A file opened in the game (dropped on the window) that this build cannot play says why in
// one line in the window, and no viewer starts.
TEST(OpenedReplayFiles, ThatCannotBePlayedSaySoInOneLine) {
  test::ScratchFolder dir("opened-replays");
  kh::setLogSink([](std::string_view) {});
  const std::string body =
      "kagehop replay " + std::to_string(app::Replay::kVersion) + "\nscene gameplay\n";
  for (const auto& [text, why] : std::vector<std::pair<std::string, std::string>>{
           {"kagehop replay 7\n" + body, "another version"},
           {body + "end 0000000000000000\n", "damaged"},
           {"\x89PNG", "not a Kagehop replay"}}) {
    const fs::path file = dir.path / "kagehop-2026-12-30-153m.replay";
    std::ofstream(file, std::ios::binary) << text;
    kh::showNotice("");
    app::openReplayFile(file.string());
    const std::string notice = kh::currentNotice();
    EXPECT_EQ(notice.find("Cannot play kagehop-2026-12-30-153m.replay: "), 0u) << notice;
    EXPECT_NE(notice.find(why), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
  }
  kh::showNotice("");
  app::openReplayFile((dir.path / "gone.replay").string());
  EXPECT_EQ(kh::currentNotice(), "Cannot read gone.replay");
  kh::showNotice("");
  kh::setLogSink({});
}

INSTANTIATE_TEST_SUITE_P(Offer, InputReplay, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Watched" : "Declined"; });

// A run at 70 % of its speed plays back at that speed in the replay's own folder (whose
// settings say nothing of it), and it is kept as the last run but never as the best one.
TEST(AssistedReplay, PlaysBackAtItsSpeedAndIsNoBestRun) {
  const fs::path dir = test::scratchFolder("assisted-replay");
  kh::setPersistentDataPath(dir);
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  kh::setLogSink([](std::string_view) {});
  std::ofstream(dir / "settings.json") << R"({"gameSpeed": 70})";
  settings::load();
  kh::random::seed(5);
  Played played;
  {
    kh::ads::setService(std::make_unique<app::RecordingAds>(
        std::make_unique<kh::ads::LocalAdService>(kh::ads::LocalAdService::Options{})));
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("Loading"), "");
    kh::Object* o = engine.createObject("RunRecorder");
    engine.keepAcrossLoads(*o);
    o->addComponent<app::RunRecorder>();
    played = play(engine, false);
    EXPECT_FLOAT_EQ(engine.speed(), 0.7f);
  }
  kh::ads::setService(nullptr);
  kh::storage::flush();
  ASSERT_GT(played.distance, 0) << "the run did not end";
  EXPECT_TRUE(fs::exists(dir / "last_run.replay"));
  EXPECT_FALSE(fs::exists(dir / "best_run.replay"));
  testing::internal::CaptureStdout();
  app::Options options;
  options.headless = true;
  options.replay = (dir / "last_run.replay").string();
  EXPECT_EQ(app::playReplay(options), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("distance " + std::to_string(played.distance) + ","), std::string::npos)
      << printed;
  kh::setLogSink({});
  test::removeFolder(dir);
}

}  // namespace
