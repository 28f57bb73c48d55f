// The replay viewer: it skips what the recorded player only waited through, plays in a data
// folder of its own, and leaves no folder behind however it ends.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "../Scratch.h"
#include "app/ReplayFolder.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayViewer.h"
#include "app/RunRecorder.h"
#include "menus/MenuController.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/ads/LocalAds.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Layout.h"
#include "platform/headless/Headless.h"
#include "run/GameplayController.h"
#include "run/StartPrompt.h"

namespace fs = std::filesystem;

namespace {

// A run whose player waits: 3 s at "Tap to start", then falls onto the lower edge, and waits
// 4 s on the continue offer before declining it.
void recordAWaitingRun(const fs::path& dir) {
  kh::setPersistentDataPath(dir);
  kh::ads::setService(std::make_unique<app::RecordingAds>(
      std::make_unique<kh::ads::LocalAdService>(kh::ads::LocalAdService::Options{})));
  {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("Loading"), "");
    kh::Object* o = engine.createObject("RunRecorder");
    engine.keepAcrossLoads(*o);
    o->addComponent<app::RunRecorder>();
    kh::HeadlessRunner run(engine);
    run.runUntil([] { return MenuController::instance.get() != nullptr; }, 60 * 10);
    MenuController::instance->PlayGame();
    run.runUntil([] { return StartPrompt::instance.get() != nullptr; }, 60);
    run.frames(180);
    engine.input().buttonEvent("Jump", true);
    run.frame();
    engine.input().buttonEvent("Jump", false);
    run.runUntil([] { return GameplayController::instance->offerOpen(); }, 60 * 30);
    ASSERT_TRUE(GameplayController::instance->offerOpen());
    run.frames(240);
    engine.find("NoThanks")->getComponent<kh::Button>()->click();
    run.runUntil([] { return GameplayController::instance->isOver(); }, 60 * 5);
    run.frames(2);
  }
  kh::ads::setService(nullptr);
  kh::storage::flush();  // the replay, on disk
}

TEST(ReplayViewer, SkipsWhatTheRecordedPlayerOnlyWaitedThrough) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const fs::path dir = test::scratchFolder("viewer");
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  kh::setLogSink([](std::string_view) {});
  kh::random::seed(5);
  recordAWaitingRun(dir);
  ASSERT_TRUE(fs::exists(dir / "last_run.replay"));
  app::Options options;
  options.headless = true;  // an offscreen viewer
  options.replay = (dir / "last_run.replay").string();
  options.screenshot = (dir / "end.png").string();
  options.frames = 1 << 30;  // its last frame
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::playReplay(options), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(printed, m, std::regex("viewer: (\\d+) frames shown for (\\d+)")))
      << printed;
  const int shown = std::stoi(m[1]), recorded = std::stoi(m[2]);
  // The 3 s at the start and the 4 s on the offer, bar the first moments of each, are skipped.
  EXPECT_LT(shown, recorded - 300) << printed;
  EXPECT_GT(shown, 60) << "the run itself is shown";
  EXPECT_TRUE(fs::exists(dir / "end.png"));
  kh::setLogSink({});
  kh::setAssetRoot("assets");
  test::removeFolder(dir);
}

// The viewer's window takes no input for the recording, only for its overlay: the speed buttons
// and keys, and Close.
TEST(ReplayViewer, ItsOverlayTakesTheViewersPressesAndNothingElseDoes) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const fs::path dir = test::scratchFolder("viewer-overlay");
  kh::setPersistentDataPath(dir);
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  kh::setLogSink([](std::string_view) {});
  {
    kh::DesktopBackend window;
    kh::DesktopOptions d;
    d.offscreen = true;
    d.vsync = false;
    d.maxFps = 0;
    ASSERT_TRUE(window.open(d));
    window.setInputEnabled(false);
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    app::addReplayOverlay(engine);
    kh::HeadlessRunner run(engine);
    run.frames(2);
    StartPrompt::instance->Begin();
    run.frames(2);
    kh::desktop::WidgetLayout layout;
    layout.build(engine, {0, 0, 1280, 720});
    auto tap = [&](const char* name) {
      const kh::desktop::Widget* w = layout.find(engine.find(name));
      ASSERT_TRUE(w) << name;
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = int(w->rect.x + w->rect.w / 2);
      e.button.y = int(w->rect.y + w->rect.h / 2);
      SDL_PushEvent(&e);
      window.pumpEvents(engine);
      app::handleViewerPresses(engine, window);
    };
    EXPECT_EQ(app::viewerSpeed(engine), 1);
    tap("ReplaySpeed4");
    EXPECT_EQ(app::viewerSpeed(engine), 4);
    tap("PauseButton");  // the recording's own buttons take nothing from the viewer
    run.frame();
    EXPECT_FALSE(engine.find("PausePanel")) << "the game was not paused";
    EXPECT_EQ(engine.timeScale(), 1.0f);
    tap("ReplaySpeed2");
    EXPECT_EQ(app::viewerSpeed(engine), 2);
    EXPECT_FALSE(app::viewerClosing(engine));
    tap("ReplayClose");
    EXPECT_TRUE(app::viewerClosing(engine));
  }
  kh::DesktopBackend::shutdownSdl();
  kh::setLogSink({});
  kh::setAssetRoot("assets");
  test::removeFolder(dir);
}

TEST(ReplayFolders, NoneIsLeftBehindWhenTheProcessExitsOrIsGone) {
  const fs::path temp = fs::temp_directory_path();
  // A process that exits with its folder in use (as one whose display went away does).
  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    app::ReplayFolder folder;
    if (folder.make()) {
      std::ofstream(folder.path() / "GameData.dat") << "x";
      const std::string p = folder.path().string();
      (void)!write(pipeFd[1], p.data(), p.size());
    }
    close(pipeFd[1]);
    std::exit(1);
  }
  close(pipeFd[1]);
  char buffer[512] = {};
  const ssize_t n = read(pipeFd[0], buffer, sizeof buffer - 1);
  close(pipeFd[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_GT(n, 0);
  EXPECT_FALSE(fs::exists(buffer)) << buffer;

  // Folders of replays that no longer run go at the next replay's start; others stay.
  const fs::path gone = temp / "kagehop-replay-2147483000-test01";
  const fs::path running = temp / ("kagehop-replay-1-test01");
  const fs::path foreign = temp / "kagehop-replay-notanumber";
  for (const fs::path& p : {gone, running, foreign}) fs::create_directories(p / "inside");
  app::ReplayFolder::sweepStale(temp);
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::exists(running)) << "process 1 runs";
  EXPECT_TRUE(fs::exists(foreign));
  fs::remove_all(running);
  fs::remove_all(foreign);

  app::ReplayFolder folder;
  ASSERT_TRUE(folder.make());
  const fs::path made = folder.path();
  EXPECT_EQ(made.filename().string().rfind("kagehop-replay-" + std::to_string(getpid()) + "-", 0),
            0u);
  folder.remove();
  EXPECT_FALSE(fs::exists(made));
}

}  // namespace
