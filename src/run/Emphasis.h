#pragma once

// How the run points at something for a moment (the ninja at a fatal hit, the thing that hit
// it): a flash that pulses and fades, or a steady outline where motion is to be kept down.
// Every such highlight reads this one switch; reduced motion turns it to outlines.
namespace emphasis {

enum class Style { Flash, Outline };

Style style();
void setStyle(Style style);

}  // namespace emphasis
