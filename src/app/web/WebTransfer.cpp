#include "app/web/WebTransfer.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <memory>
#include <span>

#include "app/Replay.h"
#include "app/ReplayFile.h"
#include "app/ReplayRun.h"
#include "app/RunRecorder.h"
#include "app/web/WebPage.h"
#include "audio/settings/ProgressPage.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/Strings.h"
#include "platform/desktop/Desktop.h"
#include "rewards/DailyScripts.h"
#include "rewards/KeptFiles.h"
#include "run/WatchReplayButton.h"

// The page's side (web/transfer-library.js).
extern "C" void kagehop_download(const char* path, const char* name);
extern "C" void kagehop_choose(const char* kind);
extern "C" void kagehop_view(const char* path, const char* name);
extern "C" int kagehop_viewing();
extern "C" void kagehop_leave_viewer();
extern "C" void kagehop_failed(const char* text);

namespace web {

namespace {

namespace fs = std::filesystem;

// Where the page and the game hand files over (the browser's memory, never its storage).
const fs::path kTransfer = "/tmp/kagehop-transfer";

std::string download(const std::string& name, const std::string& bytes) {
  const fs::path file = kTransfer / name;
  std::error_code ec;
  fs::create_directories(kTransfer, ec);
  const std::string why = kh::storage::writeOutside(
      file, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  if (!why.empty())
    return kh::fillIn(kh::textKey("Could not export {file}: {why}"),
                      {{"file", name}, {"why", why}});
  kagehop_download(file.c_str(), name.c_str());
  return kh::fillIn(kh::textKey("Downloading {file}"), {{"file", name}});
}

// The replay viewer: plays the replay at its recorded pace and ends on whether it verifies;
// Esc or a tap at its end goes back to the game.
struct Viewer {
  app::Replay replay;
  std::unique_ptr<app::ReplayRun> run;
  std::unique_ptr<kh::Engine> engine;
  kh::DesktopBackend window;
  std::unique_ptr<app::ReplayCursor> cursor;  // the next recorded frame
  bool more = false;                          // a recorded frame is left
  double dt = 0;                              // its time
  const app::ReplayFrame* events = nullptr;   // and its events
  double played = 0;                          // recorded seconds played
  double started = 0;                         // page seconds at the first frame
  app::ReplayWaiting waiting;                 // what the recording only waited through
  bool begun = false;                         // set up, once the run's files have arrived
  bool ended = false;
  unsigned frames = 0;
  std::string name;  // the replay's, for the player
};
Viewer* viewer = nullptr;

void viewerFrame() {
  Viewer& v = *viewer;
  v.window.pumpEvents(*v.engine);
  if (v.window.quitRequested()) {
    emscripten_cancel_main_loop();
    kagehop_leave_viewer();
    return;
  }
  // The run's scene needs the game's files: the viewer starts once they have arrived.
  if (!v.begun) {
    if (web::sceneFilesIn(v.replay.scene) < 1) return;
    v.begun = true;
    if (std::string error = v.run->setUp(*v.engine); !error.empty()) {
      emscripten_cancel_main_loop();
      kagehop_failed(error.c_str());
      return;
    }
    kh::showNotice(kh::fillIn(kh::textKey("Replay of {file}"), {{"file", v.name}}));
  }
  const double now = kh::DesktopBackend::seconds();
  if (v.started == 0) v.started = now;
  // As many recorded frames as the time since the start covers (a slow frame catches up a
  // little at a time); what the recording only waited through is skipped.
  for (int k = 0, paced = 0; k < 600 && paced < 8 && v.more && v.played <= now - v.started; ++k) {
    v.run->prepareFrame(*v.engine, v.events);
    v.engine->runFrame(v.dt);
    if (!v.waiting.skip(*v.engine, v.dt)) {
      v.played += v.dt;
      ++paced;
    }
    v.more = v.cursor->next(v.dt, v.events);
  }
  if (!v.ended && !v.more) {
    v.ended = true;
    v.run->report();
    kh::showNotice(kh::fillIn(kh::textKey("{verdict}. Esc goes back to the game"),
                              {{"verdict", v.run->verdict()}}));
  } else if (v.ended) {
    v.engine->runFrame(1.0 / 60);  // the run is over: only the results panel moves in
  }
  v.window.render(*v.engine);
  web::frameDone(*v.engine);
  ++v.frames;
}

}  // namespace

bool viewing() { return kagehop_viewing() != 0; }

unsigned viewerFrames() { return viewer ? viewer->frames : 0; }

void setUpTransfers() {
  kept::setExporter(download, std::string(kh::textKey("Exports download to this device.")));
  ProgressPage::chooser = [] { kagehop_choose("progress"); };
  OpenReplayButton::chooser = [] { kagehop_choose("replay"); };
  WatchReplayButton::viewer = [] {
    app::RunRecorder::openLastRun(
        [](const fs::path& last) { kagehop_view(last.c_str(), "last_run.replay"); });
  };
}

int startViewer() {
  // A data folder of its own in the browser's memory: the replay never touches the progress.
  kh::setPersistentDataPath("/tmp/kagehop-replay-data");
  viewer = new Viewer;
  std::string name = "the replay";
  using kh::storage::Kind;
  if (auto given = kh::storage::readOutside(kTransfer / "viewed.name", Kind::Settings); given.ok())
    name = given.bytes;
  const kh::storage::ReadResult text =
      kh::storage::readOutside(kTransfer / "viewed.replay", Kind::Replay);
  if (!text.ok()) {
    kagehop_failed("the replay to play is gone (the tab was closed?)");
    return 1;
  }
  if (std::string error = app::parseReplay(text.bytes, viewer->replay); !error.empty()) {
    kagehop_failed(("Cannot play " + name + ": " + error).c_str());
    return 1;
  }
  viewer->run = std::make_unique<app::ReplayRun>(viewer->replay);
  viewer->cursor = std::make_unique<app::ReplayCursor>(viewer->replay);
  viewer->more = viewer->cursor->next(viewer->dt, viewer->events);
  viewer->engine = std::make_unique<kh::Engine>();
  kh::DesktopOptions options;
  options.vsync = false;
  options.maxFps = 0;
  if (!viewer->window.open(options)) {
    kagehop_failed(viewer->window.error().c_str());
    return 1;
  }
  viewer->window.setInputEnabled(false);  // the recording plays; Esc leaves
  viewer->name = name;
  web::connect(*viewer->engine);
  emscripten_set_main_loop(viewerFrame, 0, false);
  return 0;
}

}  // namespace web

extern "C" {

// A progress archive the player chose (or dropped on the page), at path.
EMSCRIPTEN_KEEPALIVE void kagehop_import_progress(const char* path) {
  ProgressPage::importFrom(path);
}

// A replay the player chose (written at path under its own name): played in the viewer, or
// one line says why it cannot be.
EMSCRIPTEN_KEEPALIVE void kagehop_open_replay(const char* path) {
  if (std::string problem = app::replayFileProblem(path); !problem.empty()) {
    kh::showNotice(problem);
    return;
  }
  kagehop_view(path, std::filesystem::path(path).filename().c_str());
}

// The notice the game shows now ("" for none), for the page's test.
EMSCRIPTEN_KEEPALIVE const char* kagehop_current_notice() {
  static std::string text;
  text = kh::currentNotice();
  return text.c_str();
}

// A line from the page, shown as the game's notices are.
EMSCRIPTEN_KEEPALIVE void kagehop_notice(const char* text) { kh::showNotice(text); }

}  // extern "C"
