#include "run/Emphasis.h"

#include "platform/Presentation.h"

namespace emphasis {

namespace {
Style gStyle = Style::Flash;
}  // namespace

// Reduced motion (the accessibility option, or the system's wish) always keeps to outlines.
Style style() { return kh::presentation::reducedMotion() ? Style::Outline : gStyle; }
void setStyle(Style s) { gStyle = s; }

}  // namespace emphasis
