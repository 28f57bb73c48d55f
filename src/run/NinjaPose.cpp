/*
 * Compares the body's vertical speed with a symmetric threshold each frame and switches the
 * animator's state to match.
 */
#include "run/NinjaPose.h"

std::string_view NinjaPose::poseFor(float verticalSpeed, float switchSpeed) {
  // Both limits are exclusive: at 1.2, speeds from -1.2 to 1.2 give "Run".
  if (verticalSpeed > switchSpeed) return "Rise";
  if (verticalSpeed < -switchSpeed) return "Fall";
  return "Run";
}

void NinjaPose::update() {
  kh::Animator* a = animator.get();
  kh::Rigidbody2D* rb = body.get();
  if (!a || !rb || a->currentState() == "Hit") return;
  std::string_view pose = poseFor(rb->velocity().y, switchSpeed);
  // Plays just on a change, so a running state is not requested anew every frame.
  if (a->currentState() != pose) a->play(pose);
}

namespace {
const kh::Registration<NinjaPose> kNinjaPose("NinjaPose", [](auto& c) {
  c.field("animator", &NinjaPose::animator)
      .field("body", &NinjaPose::body)
      .field("switchSpeed", &NinjaPose::switchSpeed);
});
}  // namespace
