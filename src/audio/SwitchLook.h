#pragma once

#include <string>

#include "platform/Components.h"

// Shows the state of a sound switch of the settings panel: its on or off picture and "On" or
// "Off", read from the profile's switch every frame (so it holds whatever changed it).
class SwitchLook : public kh::Behaviour {
 public:
  std::string setting;  // "menuMusic", "effects" or "runMusic"
  kh::Ref<kh::Image> image;
  kh::Ref<kh::Text> label;
  kh::SpriteRef onSprite;
  kh::SpriteRef offSprite;

  void start() override { update(); }
  void update() override;
  // The switch's state (true without a profile: everything is on at launch).
  bool isOn() const;
};
