/*
 * Steps the accessibility options through their values and shows the result. Each row's handler
 * edits the shared settings in place and then calls changed, which saves, applies and redraws, so
 * a handler needs no drawing of its own. Opening and closing swap this page with the settings
 * page.
 */
#include "audio/settings/AccessibilityPage.h"

#include <string>

#include "access/Accessibility.h"
#include "access/Palettes.h"
#include "audio/settings/Settings.h"
#include "platform/RefCalls.h"
#include "platform/Registry.h"
#include "platform/Strings.h"

using namespace kh::refs;

namespace {

const char* onOff(bool on) { return on ? "On" : "Off"; }

// The value after v in a cycle of values (the first after the last, or when v is none of them).
template <class T, size_t N>
T next(const T (&cycle)[N], const T& v) {
  // With {100, 125, 150}, 125 is at index 1 and gives 150; 150 is at index 2, and (2 + 1) % 3
  // leads back to 100.
  for (size_t i = 0; i < N; ++i)
    if (cycle[i] == v) return cycle[(i + 1) % N];
  return cycle[0];
}

}  // namespace

void AccessibilityPage::start() { setActive(page, false); }

// Redraws on every opening, since the settings may have changed while the page was hidden.
void AccessibilityPage::Open() {
  setActive(page, true);
  setActive(settingsPage, false);
  show();
}

void AccessibilityPage::Close() {
  setActive(page, false);
  setActive(settingsPage, true);
}

void AccessibilityPage::Outlines() {
  Settings& s = settings::current();
  s.hazardOutlines = !s.hazardOutlines;
  changed();
}

void AccessibilityPage::Palette() {
  Settings& s = settings::current();
  const std::string cycle[] = {"standard", "redGreen", "blueYellow"};
  s.palette = next(cycle, s.palette);
  changed();
}

void AccessibilityPage::Motion() {
  Settings& s = settings::current();
  // reducedMotion is optional and stays unset until the player chooses. The new value is the
  // opposite of the one in effect, so the first press always makes a visible change, and from then
  // on the choice is written to the file.
  s.reducedMotion = !accessibility::reducedMotionOf(s);
  changed();
}

void AccessibilityPage::TextSize() {
  Settings& s = settings::current();
  const int cycle[] = {100, 125, 150};
  s.textSize = next(cycle, s.textSize);
  changed();
}

void AccessibilityPage::Cues() {
  Settings& s = settings::current();
  s.soundCues = !s.soundCues;
  changed();
}

void AccessibilityPage::Speed() {
  Settings& s = settings::current();
  // Runs downwards: 100, 85, 70, then 100 again. The values must stay among those the settings
  // parser accepts, or the choice is lost at the next load.
  const int cycle[] = {100, 85, 70};
  s.gameSpeed = next(cycle, s.gameSpeed);
  changed();
}

void AccessibilityPage::LargeButtons() {
  Settings& s = settings::current();
  s.largeButtons = !s.largeButtons;
  changed();
}

void AccessibilityPage::Language() {
  Settings& s = settings::current();
  const std::string cycle[] = {"en", "de", "es", "fr"};
  // Steps from the language in use, because the stored one is empty until the player chooses.
  s.language = next(cycle, accessibility::languageOf(s));
  changed();
}

// Call it after editing the settings: all three steps read the current values. The result of the
// save is not checked, so a change still applies for this session if writing fails.
void AccessibilityPage::changed() {
  settings::save();
  accessibility::apply();
  show();
}

void AccessibilityPage::show() {
  const Settings& s = settings::current();
  const kh::strings::Language* language = kh::strings::findLanguage(accessibility::languageOf(s));
  const std::string rows[kRows] = {
      onOff(s.hazardOutlines),
      accessibility::paletteLabel(accessibility::paletteNamed(s.palette)),
      onOff(accessibility::reducedMotionOf(s)),
      std::to_string(s.textSize) + "%",
      onOff(s.soundCues),
      std::to_string(s.gameSpeed) + "%",
      onOff(s.largeButtons),
      language ? language->name : "English"};
  // Row order must match the order of the texts in the scene. Stopping at the shorter of the two
  // lets a scene with fewer texts work.
  for (size_t i = 0; i < values.size() && i < size_t(kRows); ++i) setText(values[i], rows[i]);
}

namespace {
using P = AccessibilityPage;
const kh::Registration<P> kAccessibilityPage("AccessibilityPage", [](auto& c) {
  c.field("page", &P::page)
      .field("settingsPage", &P::settingsPage)
      .field("values", &P::values)
      .op("Open", &P::Open)
      .op("Close", &P::Close)
      .op("Outlines", &P::Outlines)
      .op("Palette", &P::Palette)
      .op("Motion", &P::Motion)
      .op("TextSize", &P::TextSize)
      .op("Cues", &P::Cues)
      .op("Speed", &P::Speed)
      .op("LargeButtons", &P::LargeButtons)
      .op("Language", &P::Language);
});
}  // namespace
