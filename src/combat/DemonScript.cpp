/*
 * Runs one demon from arrival to death. start() begins the repeating shots, plays the summoning
 * sound and creates the smoke; update() picks the vertical direction, which fixedUpdate() turns
 * into motion. Contacts are sorted by tag and lead to kill(), which pays the rewards and destroys
 * the demon.
 */
#include "combat/DemonScript.h"

#include "audio/SoundManagerScript.h"
#include "platform/Engine.h"
#include "profile/GameController.h"
#include "profile/Stats.h"
#include "run/GameplayController.h"
#include "run/HudFeedback.h"
#include "run/PlayerScript.h"

void DemonScript::start() {
  localScale = transform().localScale();
  rb = object().getComponent<kh::Rigidbody2D>();
  dirY = -1.0f;
  spawnAllowed = true;
  // The timer finds the method by name, so this string and the op registered at the end must
  // match.
  invokeRepeating("SpawnDemonShots", startTime, repeatTime);
  // Without a source set, the demon's own plays the summoning sound; the effects switch gates
  // it as it gates the run's other effects.
  if (!audioSource) audioSource = object().getComponent<kh::AudioSource>();
  // With no profile present the effects count as switched on.
  const GameController* profile = GameController::instance.get();
  if (kh::AudioSource* source = audioSource.get();
      source && demonSummon && (!profile || profile->PlayMenuSfx))
    source->playOneShot(demonSummon);
  if (kh::Object* smoke = kh::instantiate(smokeScreen, transform().position())) {
    smoke->setActive(true);
    smoke_ = smoke;
  }
}

// Between the two limits dirY keeps its value, so the demon drifts on until it passes the other
// one: from height 0 with -1 it sinks below -6, then rises until above 6.
void DemonScript::update() {
  float y = transform().position().y;
  if (y < kTurnBelow)
    dirY = 1.0f;
  else if (y > kTurnAbove)
    dirY = -1.0f;
}

void DemonScript::fixedUpdate() {
  // The body's velocity drives only the vertical drift and its x part is kept; the forward race is
  // added to the position below.
  if (kh::Rigidbody2D* body = rb.get()) body->setVelocity({body->velocity().x, dirY * moveSpeed});
  kh::Vec3 p = transform().position();
  p.x += fowardSpeed * kh::Time::deltaTime();
  transform().setPosition(p);
}

void DemonScript::SpawnDemonShots() {
  if (!spawnAllowed) return;
  kh::instantiate(demon_Shot, transform().position());
}

kh::Routine DemonScript::DisableSmokeScreen(float timer) {
  co_await kh::waitSeconds(timer);
  if (kh::Object* smoke = smoke_.get()) kh::destroy(*smoke);
}

void DemonScript::onTriggerEnter2D(kh::Collider2D& other) {
  kh::Object& o = other.object();
  // The destroy may take effect later, so a dead demon can still be touched; returning here also
  // keeps it from using up another shuriken.
  if (dead_) return;
  if (o.compareTag("Shuriken")) {
    // A shuriken is spent on the demon it hits, while the ability shots stay active and can go on
    // to hit others.
    o.setActive(false);
    kill(true);
  }
  if (o.compareTag("Ability")) kill(true);
  if (o.compareTag("AbilityDefense")) kill(false);
}

void DemonScript::kill(bool withXp) {
  if (dead_) return;
  // Set before the rewards, so that nothing they lead to can count or pay the same demon twice.
  dead_ = true;
  stats::demonDefeated();
  kh::instantiate(dead_Effect, transform().position());
  if (auto* run = GameplayController::instance.get()) run->UpdateRubyScore(rubyAmt);
  HudFeedback::demonKilled(transform().position(), rubyAmt);
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayDemonDeadSound();
  if (withXp)
    if (auto* player = PlayerScript::instance.get()) player->GainXp(demonXp);
  kh::destroy(object());
}

namespace {
const kh::Registration<DemonScript> kDemon("DemonScript", [](auto& c) {
  c.shared("spawnAllowed", &DemonScript::spawnAllowed)
      .field("dirY", &DemonScript::dirY)
      .field("moveSpeed", &DemonScript::moveSpeed)
      .field("fowardSpeed", &DemonScript::fowardSpeed)
      .field("audioSource", &DemonScript::audioSource)
      .field("demonSummon", &DemonScript::demonSummon)
      .field("demon_Shot", &DemonScript::demon_Shot)
      .field("smokeScreen", &DemonScript::smokeScreen)
      .field("startTime", &DemonScript::startTime)
      .field("repeatTime", &DemonScript::repeatTime)
      .field("dead_Effect", &DemonScript::dead_Effect)
      .field("DoubleUp", &DemonScript::DoubleUp)
      .field("demonXp", &DemonScript::demonXp)
      .field("rubyAmt", &DemonScript::rubyAmt)
      .op("SpawnDemonShots", &DemonScript::SpawnDemonShots);
});
}  // namespace
