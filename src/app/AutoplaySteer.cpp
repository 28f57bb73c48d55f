// How the bot moves the ninja: bouncing to stay inside the safe band.
#include "app/Autoplay.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "run/PlayerScript.h"

namespace app {

void AutoplayBot::steer() {
  PlayerScript* p = PlayerScript::instance.get();
  if (!p || !p->myRigidbody) return;
  float y = p->transform().position().y;
  float vy = p->myRigidbody->velocity().y;
  // Bounce when low and falling; the bounce apex then stays well below the top edge.
  if (y < threshold_ && vy <= 0 && !p->didUp) {
    p->PlayerMoveUp();
    threshold_ = kh::random::range(bandLow, bandHigh);
  }
}

}  // namespace app
