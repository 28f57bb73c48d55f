// How the bot fights: throwing and firing at what comes ahead.
#include "app/Autoplay.h"

namespace app {

void AutoplayBot::fight() {}

}  // namespace app
