#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

// The scenery behind the ninja: pieces leapfrogged ahead, parallax layers recycled to the
// right, and two slides looping on the game clock. They only set positions.

// Leapfrogs the front bush (10), the ground (6.4) and the trees (9.6) ahead of its object:
// a piece that the object has passed by its step jumps to that step ahead of it.
class ScrollingBackground : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> centerFrontBush;
  kh::Ref<kh::Object> ground;
  kh::Ref<kh::Object> trees;

  void update() override;
};

// Moves its layers (the object's children) by a fraction of the camera's motion and moves
// the leftmost layer past the rightmost once the camera comes within viewZone of it.
class PralaxBackgroundScript : public kh::Behaviour {
 public:
  float backgroundSize = 0;
  float paralaxSpeed = 0;
  float lastCameraX = 0;
  kh::Ref<kh::Object> cameraTransform;
  std::vector<kh::Ref<kh::Object>> layers;
  int rightIndex = 0;
  int leftIndex = 0;
  float viewZone = 20;

  void start() override;
  void update() override;
  void ScrollLeft() {}
  void ScrollRight();
};

// Slides its object right from startPos.x to startPos.x + scrollOffset and back, on the game
// clock, and leapfrogs a trees piece 19.2 ahead of itself. Positions are world positions (z 0),
// whatever the object's parent: a slide stays where it is in the world while the camera moves.
class BackgroundScript : public kh::Behaviour {
 public:
  static inline kh::Ref<BackgroundScript> instance;

  float scrollSpeed = 1;
  float scrollOffset = 0;
  kh::Vec2 startPos;
  float newPos = 0;
  kh::Ref<kh::Object> trees;

  void start() override;
  void update() override;
  void ScrollingBackground();
};

// Like BackgroundScript's slide, to the left, without trees.
class BgForest : public kh::Behaviour {
 public:
  static inline kh::Ref<BgForest> instance;

  float scrollSpeed = 1;
  float scrollOffset = 0;
  kh::Vec2 startPos;
  float newPos = 0;

  void start() override;
  void update() override { ScrollingBackground(); }
  void ScrollingBackground();
};

// The game clock times `speed`, repeated into [0, loop); 0 when loop is not above 0.
float loopOffset(double clock, float speed, float loop);
