/*
 * Settles each setting, the player's own choice before the system's, and hands the results to the
 * text, presentation and palette code.
 */
#include "access/Accessibility.h"

#include "access/Palettes.h"
#include "platform/Presentation.h"
#include "platform/Strings.h"

namespace accessibility {

namespace {
bool& systemMotion() {
  static bool reduced = false;
  return reduced;
}
}  // namespace

// Only stores the wish; presentation gets it at the next apply().
void setSystemReducedMotion(bool on) { systemMotion() = on; }
bool systemReducedMotion() { return systemMotion(); }

std::string languageOf(const Settings& s) {
  return s.language.empty() ? kh::strings::systemLanguage() : s.language;
}

// A stored false still wins over a system wish of true.
bool reducedMotionOf(const Settings& s) { return s.reducedMotion.value_or(systemMotion()); }

void apply(const Settings& s) {
  kh::strings::setLanguage(languageOf(s));
  // A percentage becomes a factor: 150 gives 1.5.
  kh::presentation::setTextScale(float(s.textSize) / 100.0f);
  kh::presentation::setReducedMotion(reducedMotionOf(s));
  applyLooks(paletteNamed(s.palette), s.hazardOutlines);
}

void apply() { apply(settings::current()); }

}  // namespace accessibility
