#pragma once

// Puts the player's language and accessibility settings into effect: the language of the
// texts, the text size, reduced motion and the palette of what is drawn. The run's own options
// (the game speed, the sound cues, the larger weapon buttons) take effect as a run starts
// (AccessibleRun, SpeedAssist).

#include <string>

#include "audio/settings/Settings.h"

namespace accessibility {

// Whether the system asks for less motion (the browser's prefers-reduced-motion); the desktop
// has no such wish to read, so it is false there unless set.
void setSystemReducedMotion(bool on);
bool systemReducedMotion();

// The language the texts are shown in: the settings' own, or the system's.
std::string languageOf(const Settings& s);
// Reduced motion as the settings say, or as the system asks when the player never chose.
bool reducedMotionOf(const Settings& s);

// Applies the settings (the current ones by default) to what is drawn.
void apply(const Settings& s);
void apply();

}  // namespace accessibility
