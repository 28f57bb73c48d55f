/*
 * Registers the offense and defense locks, which share all their cooldown code through the
 * CooldownLock template and differ in shot type, tag and statics.
 */
#include "combat/ButtonLockControlScript.h"
#include "combat/ButtonLockDefenseScript.h"

namespace {
const kh::Registration<ButtonLockControlScript> kOffenseLock(
    "ButtonLockControlScript", [](auto& c) {
      // The routine's name must stay "Reload", the string CooldownLock::update passes to
      // startCoroutine.
      c.field("lockImage", &ButtonLockControlScript::lockImage)
          .field("reloadTime", &ButtonLockControlScript::reloadTime)
          .field("timeLeft", &ButtonLockControlScript::timeLeft)
          .field("offense1", &ButtonLockControlScript::offense1)
          .shared("locked", &ButtonLockControlScript::locked)
          .shared("reload", &ButtonLockControlScript::reload)
          .routine("Reload", &ButtonLockControlScript::Reload);
    });
// `locked` and `reload` here are other variables than the offense lock's, since each lock class
// instantiates the template anew; unlocking one leaves the other locked.
const kh::Registration<ButtonLockDefenseScript> kDefenseLock(
    "ButtonLockDefenseScript", [](auto& c) {
      c.field("lockImage", &ButtonLockDefenseScript::lockImage)
          .field("reloadTime", &ButtonLockDefenseScript::reloadTime)
          .field("timeLeft", &ButtonLockDefenseScript::timeLeft)
          .field("defense1", &ButtonLockDefenseScript::defense1)
          .shared("locked", &ButtonLockDefenseScript::locked)
          .shared("reload", &ButtonLockDefenseScript::reload)
          .routine("Reload", &ButtonLockDefenseScript::Reload);
    });
}  // namespace
