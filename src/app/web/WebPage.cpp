#include "app/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/Engine.h"
#include "audio/settings/Settings.h"
#include "platform/Haptics.h"
#include "platform/Strings.h"

// The page's side (web/library.js).
extern "C" {
char* kagehop_page_fact(const char* name);  // malloc'd text, or null
float kagehop_files_arrived(const char* scene);
void kagehop_vibrate(int milliseconds);
void kagehop_scene_shown(const char* scene);
void kagehop_language(const char* code);
}

namespace web {

namespace {
std::function<void(bool)>& hiddenHandler() {
  static std::function<void(bool)> handler;
  return handler;
}
}  // namespace

void onHidden(std::function<void(bool)> handler) { hiddenHandler() = std::move(handler); }

std::string pageFact(const char* name) {
  char* text = kagehop_page_fact(name);
  std::string fact = text ? text : "";
  std::free(text);
  return fact;
}

float sceneFilesIn(const std::string& scene) { return kagehop_files_arrived(scene.c_str()); }

void connect(kh::Engine& engine) {
  engine.setSceneFilesGate(
      [](const std::string& scene) { return kagehop_files_arrived(scene.c_str()); });
  kh::setVibrateHook([](kh::Buzz what) {
    if (!settings::current().vibration) return;
    kagehop_vibrate(what == kh::Buzz::FatalHit ? 120 : 40);
  });
}

void frameDone(const kh::Engine& engine) {
  // The page's own texts (its notices, its problem screen) follow the game's language.
  static std::string language;
  if (const char* code = kh::strings::current().code; language != code) {
    language = code;
    kagehop_language(code);
  }
  static uint64_t shown = 0;
  if (engine.sceneSerial() == shown) return;
  shown = engine.sceneSerial();
  kagehop_scene_shown(engine.sceneName().c_str());
}

}  // namespace web

extern "C" {

// The page was hidden (another tab, the phone's home screen) or shown again.
EMSCRIPTEN_KEEPALIVE void kagehop_page_hidden(int hidden) {
  if (web::hiddenHandler()) web::hiddenHandler()(hidden != 0);
}

}  // extern "C"
