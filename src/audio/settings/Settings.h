#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

// The player's settings, kept in "settings.json" in the data folder: the sound switches and
// volumes, the key and gamepad bindings, the display options, the language and the
// accessibility options. A missing file gives the defaults; a damaged one gives the defaults
// too, is kept as "settings.json.bad" and reported.
// Keys this build does not know are written back as they were read.
struct Settings {
  bool music = true;        // menu music (the profile's playSound)
  bool effects = true;      // every sound effect (PlayMenuSfx)
  bool runMusic = true;     // the run's music (PlayGameplayMusic)
  int musicVolume = 100;    // 0..100
  int effectsVolume = 100;  // 0..100
  std::vector<kh::ActionBinding> bindings = kh::defaultBindings();
  bool fullscreen = false;
  bool pauseOnFocusLoss = true;
  int frameCap = 0;       // frames per second without vsync; 0: the display's refresh rate
  bool vibration = true;  // a short buzz on the fatal hit and a level-up, where the device can
  bool ghost = true;      // a run shows the ghost of the best run
  // The language of the texts ("en", "de", "es", "fr"); empty: the system's.
  std::string language;
  // Accessibility.
  bool hazardOutlines = false;        // hazards and pickups ringed
  std::string palette = "standard";   // "standard", "redGreen", "blueYellow"
  std::optional<bool> reducedMotion;  // none: as the system asks
  int textSize = 100;                 // percent: 100, 125, 150
  bool soundCues = false;             // the sounds that tell something also show at the edge
  int gameSpeed = 100;                // percent of a run's speed: 100, 85, 70
  bool largeButtons = false;          // larger weapon buttons
  nlohmann::json unknown = nlohmann::json::object();  // keys of other builds, kept

  float musicGain() const { return float(musicVolume) / 100.0f; }
  float effectsGain() const { return float(effectsVolume) / 100.0f; }
};

// Reads settings from JSON text; damaged text (not an object) gives false and the defaults.
// Values of the wrong type or out of range fall back to their defaults one by one.
bool parseSettings(const std::string& text, Settings& out);
std::string settingsText(const Settings& settings);

namespace settings {
// The settings of this run of the application (loaded from the data folder on first use).
Settings& current();
// Loads them from the data folder now (start-up, tests); a damaged file is moved aside.
Settings& load();
// Queues them to be written to the data folder (off the frame; a failure is reported when it
// lands); false when the file is not written while the game runs (it cannot be read).
bool save();
// The file's path.
std::filesystem::path filePath();
// Applies the bindings to the current engine's input.
void applyBindings();
}  // namespace settings
