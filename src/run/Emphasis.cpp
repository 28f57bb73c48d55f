#include "run/Emphasis.h"

namespace emphasis {

namespace {
Style gStyle = Style::Flash;
}  // namespace

Style style() { return gStyle; }
void setStyle(Style s) { gStyle = s; }

}  // namespace emphasis
