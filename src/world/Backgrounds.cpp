/*
 * Keeps the scenery going by repositioning a few pieces in three ways. Single pieces jump ahead
 * once the object has passed them; child layers form a ring whose leftmost member is moved past
 * the rightmost; and two slides take their offset from the game clock through loopOffset. The
 * slides work from the place stored in start, and the layers from the camera position stored
 * there, so start has to run before update.
 */
#include "world/Backgrounds.h"

#include <cmath>

#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace {

// Moves the piece to `step` ahead of x once x is `step` past it.
void leapfrog(kh::Object* piece, float x, float step) {
  if (!piece) return;
  kh::Vec3 p = piece->transform().position();
  // The new place is measured from x, not from the piece's old place. With step 10 and a piece at
  // 0, x = 10.2 sends it to 20.2.
  if (x >= p.x + step) piece->transform().setPosition(kh::Vec3{x + step, p.y, 0});
}

// Infinity passes loop > 0, so the finite test is what keeps it out of the division in loopOffset.
bool validLoop(float loop) { return std::isfinite(loop) && loop > 0; }

}  // namespace

float loopOffset(double clock, float speed, float loop) {
  if (!validLoop(loop)) return 0;
  double t = clock * double(speed);
  // floor rounds down for negative t too, so a negative speed also gives an offset from the loop's
  // start. Clock 3, speed -2 and loop 10 give t = -6, floor(-0.6) = -1 and an offset of 4.
  double offset = t - std::floor(t / loop) * loop;
  // Rounding can land exactly on the loop's end; that is its start.
  if (!(offset >= 0 && offset < loop)) offset = 0;
  return float(offset);
}

void ScrollingBackground::update() {
  float x = transform().position().x;
  leapfrog(centerFrontBush.get(), x, 10);
  leapfrog(ground.get(), x, 6.4f);
  leapfrog(trees.get(), x, 9.6f);
}

void PralaxBackgroundScript::start() {
  if (kh::Camera* cam = kh::Camera::main()) cameraTransform = &cam->object();
  if (kh::Object* cam = cameraTransform.get()) lastCameraX = cam->transform().position().x;
  // Child order matters: the first child is taken as the leftmost layer and the last as the
  // rightmost. Without children rightIndex becomes -1, which is why update and ScrollRight return
  // on an empty list before indexing.
  layers.clear();
  for (kh::Object* child : object().children()) layers.emplace_back(child);
  leftIndex = 0;
  rightIndex = int(layers.size()) - 1;
}

void PralaxBackgroundScript::update() {
  kh::Object* cam = cameraTransform.get();
  if (!cam || layers.empty()) return;
  float camX = cam->transform().position().x;
  // Only the camera's motion since the last frame counts, scaled by paralaxSpeed, so lastCameraX
  // has to be renewed on each pass.
  transform().translate(kh::Vec3{(camX - lastCameraX) * paralaxSpeed, 0, 0});
  lastCameraX = camX;
  kh::Object* right = layers[size_t(rightIndex)].get();
  // With the rightmost layer at 40 and viewZone 20, recycling starts once the camera is past 20.
  // At most one layer moves per update.
  if (right && camX > right->transform().position().x - viewZone) ScrollRight();
}

void PralaxBackgroundScript::ScrollRight() {
  if (layers.empty()) return;
  kh::Object* left = layers[size_t(leftIndex)].get();
  kh::Object* right = layers[size_t(rightIndex)].get();
  if (left && right)
    left->transform().setPosition(kh::Vec3{right->transform().position().x + backgroundSize, 0, 0});
  // The moved layer becomes the rightmost and its neighbour the leftmost. With three layers, left
  // 0 and right 2 become left 1 and right 0; after index 2 the left index wraps to 0.
  rightIndex = leftIndex;
  leftIndex = leftIndex + 1 == int(layers.size()) ? 0 : leftIndex + 1;
}

void BackgroundScript::start() {
  kh::Vec3 p = transform().position();
  startPos = {p.x, p.y};
}

void BackgroundScript::update() {
  if (kh::Object* t = trees.get()) {
    constexpr float kLeap = 19.2f;
    float x = transform().position().x;
    kh::Vec3 tp = t->transform().position();
    if (x >= tp.x + kLeap) t->transform().setPosition(kh::Vec3{x + kLeap, tp.y, 0});
  }
  ScrollingBackground();
}

void BackgroundScript::ScrollingBackground() {
  // Without a valid loop the object stays where it is, instead of being set back to startPos by an
  // offset of 0.
  if (!validLoop(scrollOffset)) return;
  newPos = loopOffset(kh::Time::time(), scrollSpeed, scrollOffset);
  transform().setPosition(kh::Vec3{startPos.x + newPos, startPos.y, 0});
}

void BgForest::start() {
  kh::Vec3 p = transform().position();
  startPos = {p.x, p.y};
}

// The negated speed makes the offset fall from near scrollOffset to 0 and then start again at the
// top, so the object moves left over the same span, to the right of startPos.
void BgForest::ScrollingBackground() {
  if (!validLoop(scrollOffset)) return;
  newPos = loopOffset(kh::Time::time(), -scrollSpeed, scrollOffset);
  transform().setPosition(kh::Vec3{startPos.x + newPos, startPos.y, 0});
}

namespace {
const kh::Registration<ScrollingBackground> kLeapfrog("ScrollingBackground", [](auto& c) {
  c.field("centerFrontBush", &ScrollingBackground::centerFrontBush)
      .field("ground", &ScrollingBackground::ground)
      .field("trees", &ScrollingBackground::trees);
});
const kh::Registration<PralaxBackgroundScript> kParallax("PralaxBackgroundScript", [](auto& c) {
  c.field("backgroundSize", &PralaxBackgroundScript::backgroundSize)
      .field("paralaxSpeed", &PralaxBackgroundScript::paralaxSpeed)
      .op("ScrollLeft", &PralaxBackgroundScript::ScrollLeft)
      .op("ScrollRight", &PralaxBackgroundScript::ScrollRight);
});
const kh::Registration<BackgroundScript> kSlideRight("BackgroundScript", [](auto& c) {
  c.field("scrollSpeed", &BackgroundScript::scrollSpeed)
      .field("scrollOffset", &BackgroundScript::scrollOffset)
      .field("trees", &BackgroundScript::trees)
      .op("ScrollingBackground", &BackgroundScript::ScrollingBackground);
});
const kh::Registration<BgForest> kSlideLeft("BgForest", [](auto& c) {
  c.field("scrollSpeed", &BgForest::scrollSpeed)
      .field("scrollOffset", &BgForest::scrollOffset)
      .op("ScrollingBackground", &BgForest::ScrollingBackground);
});
}  // namespace
