#pragma once

#include <string>

#include "platform/Components.h"

// Shows the state of a switch of the settings panel: its on or off picture and "On" or "Off",
// read every frame from the profile's sound switch or the settings' ghost switch (so it holds
// whatever changed it).
class SwitchLook : public kh::Behaviour {
 public:
  std::string setting;  // "menuMusic", "effects", "runMusic" or "ghost"
  kh::Ref<kh::Image> image;
  kh::Ref<kh::Text> label;
  kh::SpriteRef onSprite;
  kh::SpriteRef offSprite;

  void start() override { update(); }
  void update() override;
  // The switch's state (true without a profile: everything is on at launch).
  bool isOn() const;
};
