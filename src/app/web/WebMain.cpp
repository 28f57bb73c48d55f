// The browser build's entry point. The page calls one frame per animation frame (a loop that
// never returned would freeze the tab); the frame is the window's (WindowLoop): events, a frame
// of real elapsed time through the engine's fixed-step rules, drawing. Saves go to the data
// folder through the storage service, which the page keeps in the browser's storage
// (storage.js): written at once (there is no worker thread here) and each copied there as soon
// as it is written. The page's facts and calls go through WebPage.h. A few read-only calls let
// the page and its test see what the game shows.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "access/Accessibility.h"
#include "app/Options.h"
#include "app/RunRecorder.h"
#include "app/WindowLoop.h"
#include "app/web/BrowserPreferences.h"
#include "app/web/WebPage.h"
#include "app/web/WebTransfer.h"
#include "audio/settings/Settings.h"
#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/ads/LocalAds.h"
#include "platform/audio/MixerDevice.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Layout.h"
#include "profile/Nrbf.h"

namespace {

// Where the page puts the game's files: the assets packed beside the program, and the folder
// the browser's storage is mounted on.
constexpr const char* kAssetDir = "/assets";
constexpr const char* kDataDir = "/kagehop";

// Everything a frame needs; on the heap, since main() returns before the first frame.
struct Game {
  app::Options options;  // a window's defaults: no command line in a page
  kh::Engine engine;
  kh::DesktopBackend window;
  std::unique_ptr<app::WindowLoop> loop;
  uint32_t frames = 0;
};
Game* game = nullptr;

// The page's side (web/library.js).
extern "C" void kagehop_persist();
extern "C" void kagehop_failed(const char* text);

void frame() {
  if (!game->loop->tick()) emscripten_cancel_main_loop();
  ++game->frames;
  web::frameDone(game->engine);
}

std::string firstScene() {
  // The loading scene opens the game; the demo stands in until it exists.
  return kh::resourceFile("scenes/Loading", ".json") ? "Loading" : "Demo";
}

}  // namespace

extern "C" {

// The best distance in the saved profile, as stored (0 without a profile, -1 when it cannot be
// read).
EMSCRIPTEN_KEEPALIVE int kagehop_best_distance() {
  const auto read = kh::storage::read({"GameData.dat", kh::storage::Kind::Profile});
  if (!read.ok()) return 0;
  const auto result = nrbf::decode(
      std::span(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size()));
  const auto* data = result.gameData();
  return data ? data->ScoreCount() : -1;
}

// Frames drawn so far.
EMSCRIPTEN_KEEPALIVE uint32_t kagehop_frames() { return game ? game->frames : web::viewerFrames(); }

// The world position of the active object with this name, as JSON {"x", "y"}; null when there
// is none.
EMSCRIPTEN_KEEPALIVE const char* kagehop_position(const char* name) {
  static std::string text;
  const kh::Object* o = game ? game->engine.find(name) : nullptr;
  if (o && o->activeInHierarchy()) {
    const kh::Vec3 p = o->transform().position();
    text = nlohmann::json{{"x", p.x}, {"y", p.y}}.dump();
  } else {
    text = "null";
  }
  return text.c_str();
}

// The buttons a tap reaches now, as JSON: [{"name", "x", "y", "w", "h"}] in canvas pixels.
EMSCRIPTEN_KEEPALIVE const char* kagehop_buttons() {
  static std::string text;
  nlohmann::json list = nlohmann::json::array();
  if (game && game->window.isOpen()) {
    kh::desktop::WidgetLayout layout;
    layout.build(game->engine,
                 kh::desktop::letterbox(game->window.outputWidth(), game->window.outputHeight()));
    for (const auto& w : layout.widgets()) {
      const auto* button = w.object->getComponent<kh::Button>();
      if (!button || !button->interactable || !w.object->activeInHierarchy()) continue;
      const auto hit =
          kh::desktop::hitTest(layout, w.rect.x + w.rect.w / 2, w.rect.y + w.rect.h / 2);
      if (hit.kind != kh::desktop::Hit::Kind::Button || hit.button != button) continue;
      list.push_back({{"name", w.object->name()},
                      {"x", w.rect.x},
                      {"y", w.rect.y},
                      {"w", w.rect.w},
                      {"h", w.rect.h}});
    }
  }
  text = list.dump();
  return text.c_str();
}

}  // extern "C"

int main() {
  kh::setAssetRoot(kAssetDir);
  kh::setCultureFromEnvironment();
  // The page opened on a replay plays it, apart from the progress.
  if (web::viewing()) return web::startViewer();
  kh::setPersistentDataPath(kDataDir);
  settings::load();
  readBrowserPreferences();
  accessibility::apply();
  // The local video service, seen by the run recorder.
  kh::ads::setService(std::make_unique<app::RecordingAds>(
      std::make_unique<kh::ads::LocalAdService>(kh::ads::optionsFromEnvironment())));
  kh::storage::setLandedHook([](const std::filesystem::path&) { kagehop_persist(); });

  game = new Game;
  web::connect(game->engine);
  // No threads to decode the music on: it streams from its file as it plays.
  game->engine.audio().setDevice(kh::MixerDevice::open(kh::MixerDevice::Music::Streamed));
  settings::applyBindings();
  if (std::string error = game->engine.loadSceneNow(firstScene()); !error.empty()) {
    kagehop_failed(error.c_str());
    return 1;
  }
  // Every run is recorded into the data folder (last and best run), as in a window.
  app::startRecording(game->engine);
  web::setUpTransfers();
  kh::DesktopOptions options;
  options.vsync = false;  // the animation frame paces the loop
  options.maxFps = 0;     // and nothing may sleep in it
  if (!game->window.open(options)) {
    kagehop_failed(game->window.error().c_str());
    return 1;
  }
  game->loop = std::make_unique<app::WindowLoop>(game->engine, game->window, game->options);
  // A hidden page pauses a run as losing the window's focus does.
  web::onHidden([](bool hidden) { game->window.setAway(game->engine, hidden); });
  emscripten_set_main_loop(frame, 0, false);  // 0: at the browser's animation frame rate
  return 0;
}
