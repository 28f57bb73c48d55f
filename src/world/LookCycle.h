#pragma once

#include <string>

#include "platform/Components.h"

// Gives each new object the next of a few picture sets in turn (demon looks): sets its sprite
// renderer's spriteSet to setPrefix + the look's number, and its sprite to that set's first
// frame (set + firstFrame), so an animator's "{set}" frames follow.
class LookCycle : public kh::Behaviour {
 public:
  std::string setPrefix;
  int looks = 1;
  std::string firstFrame;

  void awake() override;

  // The look the next object takes; counts on each call.
  static int nextLook(int looks);
};
