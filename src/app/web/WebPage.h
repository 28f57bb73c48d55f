#pragma once

// The game's side of the bridge to the page (web/library.js holds the page's side). The page
// tells the game its facts (language, reduced motion, whether the device can vibrate) and when
// it is hidden; the game tells the page what it shows (the scene) and asks it for the files
// still downloading, a vibration and a copy of the saves. Later features add a fact or a call
// here and in library.js, one line each.

#include <functional>
#include <string>

namespace kh {
class Engine;
}

namespace web {

// A fact of the page by name, as text ("" when the page has none):
//   "language"      the browser's preferred language ("en-US")
//   "reducedMotion" "1" when the player asked the system for less motion, else "0"
//   "vibration"     "1" when the device can vibrate, else "0"
std::string pageFact(const char* name);

// How much of the files a scene needs has arrived (1: all of them).
float sceneFilesIn(const std::string& scene);

// Connects the engine to the page: scene loads wait for their files, the buzzes of the game
// reach the device's vibrator (when the setting and the device allow).
void connect(kh::Engine& engine);

// What the game does when the page is hidden (true: another tab, the phone's home screen) or
// shown again (false).
void onHidden(std::function<void(bool hidden)> handler);

// Once a frame: tells the page when the scene changed (the page keeps the screen awake in a
// run) and the language the game shows its texts in (the page's own follow it).
void frameDone(const kh::Engine& engine);

}  // namespace web
