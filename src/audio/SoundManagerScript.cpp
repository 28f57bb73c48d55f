/*
 * Starts, pauses and stops a run's audio sources on request. Effects pass through playEffect,
 * which reads the profile's switch at each request, while the music methods act directly on their
 * source; only start and PlayMenuSound look at the music switch first. awake registers the manager
 * and records every source's volume with its kind, so that ApplyVolumes can later rescale them
 * all. Bounces also step through a list of clips, using a counter that lives as long as the
 * manager.
 */
#include "audio/SoundManagerScript.h"

#include <iterator>

#include "platform/RefCalls.h"
#include "profile/GameController.h"

using namespace kh::refs;

namespace {

// The switches as the profile holds them; without a profile they read as at launch: on.
bool effectsOn() {
  const GameController* profile = GameController::instance.get();
  return !profile || profile->PlayMenuSfx;
}

bool musicOn() {
  const GameController* profile = GameController::instance.get();
  return !profile || profile->PlayGameplayMusic;
}

// One voice per effect: a new request restarts it; with effects off it cuts the effect off.
void playEffect(const kh::Ref<kh::AudioSource>& source) {
  if (effectsOn())
    play(source);
  else
    stop(source);
}

}  // namespace

void SoundManagerScript::MakeInstance() { kh::registerOrDestroy(instance, this); }

// The two requests go to separate sources, so the second does not replace the first; the intro has
// the shorter delay, 0.5 against 1.0.
void SoundManagerScript::start() {
  if (musicOn()) {
    PlayIntroGameplaySound();
    PlayGameplaySound();
  } else {
    PlayGameOverSound();
  }
}

void SoundManagerScript::PlayIntroGameplaySound() { playDelayed(intro_Gameplay_Audio, 0.5f); }
void SoundManagerScript::PlayGameplaySound() { playDelayed(gameplay_background_Audio, 1.0f); }
// Starts nothing: it silences the background music, which is why start and PlayMenuSound use it as
// their branch for music switched off. An intro already requested is left alone.
void SoundManagerScript::PlayGameOverSound() { stop(gameplay_background_Audio); }
// Does not consult the music switch; a caller that wants it respected must check first.
void SoundManagerScript::PlayMainMenuSound() { play(mainMenu_Audio); }
void SoundManagerScript::StopGameplaySound() { stop(gameplay_background_Audio); }
void SoundManagerScript::StopIntroGameplaySound() { stop(intro_Gameplay_Audio); }
// Acts on the run's background music, not on mainMenu_Audio.
void SoundManagerScript::PauseMenuSound() { pause(gameplay_background_Audio); }

// Brings the background music in line with the switch, for instance after a toggle. Switching on
// goes through the delayed start again.
void SoundManagerScript::PlayMenuSound() {
  if (musicOn())
    PlayGameplaySound();
  else
    PlayGameOverSound();
}

void SoundManagerScript::PlayShootSound() { playEffect(shoot_Audio); }
void SoundManagerScript::PlayClashSound() { playEffect(clash_Audio); }
void SoundManagerScript::PlayAmmoHitSound() { playEffect(ammo_Audio); }
void SoundManagerScript::PlayCoinSound() { playEffect(coin_pickup_Audio); }
void SoundManagerScript::PlayDemonDeadSound() { playEffect(demonDead_Audio); }
void SoundManagerScript::PlayExplosionEnd() { playEffect(explosionEnd_Audio); }
void SoundManagerScript::PlayHitSound() { playEffect(hit_Audio); }

void SoundManagerScript::PlayJumpSound() {
  // A fixed order that never repeats a pitch twice in a row (no draw from the game's random
  // stream, which replays must see unchanged).
  static constexpr size_t kOrder[] = {2, 4, 1, 3, 0, 3, 1, 4};
  kh::AudioSource* source = jump_Audio.get();
  if (source && !jump_Clips.empty()) {
    // The counter wraps over the eight entries and the second remainder keeps the index inside the
    // list. On the ninth bounce nextJump_ is 8, so entry 0 gives 2: clip 2 of five, or clip 0 of
    // two.
    const size_t k = kOrder[nextJump_++ % std::size(kOrder)] % jump_Clips.size();
    // An empty slot leaves the source's previous clip in place, so the bounce is still heard.
    if (jump_Clips[k]) source->clip = jump_Clips[k];
  }
  playEffect(jump_Audio);
}

// Each add records the volume the source has at that moment, so all of them must come before apply
// changes it. Later calls scale the recorded value again: 0.8 at a gain of 0.5 gives 0.4 however
// often it is applied. The flag picks the music gain (true) or the effects gain (false).
void SoundManagerScript::awake() {
  MakeInstance();
  volumes_.add(mainMenu_Audio, true);
  volumes_.add(intro_Gameplay_Audio, true);
  volumes_.add(gameplay_background_Audio, true);
  volumes_.add(shoot_Audio, false);
  volumes_.add(clash_Audio, false);
  volumes_.add(coin_pickup_Audio, false);
  volumes_.add(demonDead_Audio, false);
  volumes_.add(explosionEnd_Audio, false);
  volumes_.add(ammo_Audio, false);
  volumes_.add(jump_Audio, false);
  volumes_.add(hit_Audio, false);
  volumes_.apply();
}

namespace {
using S = SoundManagerScript;
// The object exists for its constructor, which hands the names to the registry. The volumes and
// the bounce counter are left out because they are working state, not scene data.
const kh::Registration<S> kSoundManagerScript("SoundManagerScript", [](auto& c) {
  c.field("mainMenu_Audio", &S::mainMenu_Audio)
      .field("intro_Gameplay_Audio", &S::intro_Gameplay_Audio)
      .field("gameplay_background_Audio", &S::gameplay_background_Audio)
      .field("shoot_Audio", &S::shoot_Audio)
      .field("clash_Audio", &S::clash_Audio)
      .field("coin_pickup_Audio", &S::coin_pickup_Audio)
      .field("demonDead_Audio", &S::demonDead_Audio)
      .field("explosionEnd_Audio", &S::explosionEnd_Audio)
      .field("ammo_Audio", &S::ammo_Audio)
      .field("mainMenu_Clip", &S::mainMenu_Clip)
      .field("intro_Gameplay_Clip", &S::intro_Gameplay_Clip)
      .field("gameplay_background_Clip", &S::gameplay_background_Clip)
      .field("shoot_Clip", &S::shoot_Clip)
      .field("clash_Clip", &S::clash_Clip)
      .field("coin_pickup_Clip", &S::coin_pickup_Clip)
      .field("demonDead_Clip", &S::demonDead_Clip)
      .field("explosionEnd_Clip", &S::explosionEnd_Clip)
      .field("ammo_Clip", &S::ammo_Clip)
      .field("jump_Audio", &S::jump_Audio)
      .field("jump_Clips", &S::jump_Clips)
      .field("hit_Audio", &S::hit_Audio)
      .op("PlayIntroGameplaySound", &S::PlayIntroGameplaySound)
      .op("PlayGameplaySound", &S::PlayGameplaySound)
      .op("PlayGameOverSound", &S::PlayGameOverSound)
      .op("PlayMainMenuSound", &S::PlayMainMenuSound)
      .op("StopGameplaySound", &S::StopGameplaySound)
      .op("StopIntroGameplaySound", &S::StopIntroGameplaySound)
      .op("PauseMenuSound", &S::PauseMenuSound)
      .op("PlayMenuSound", &S::PlayMenuSound)
      .op("PlayShootSound", &S::PlayShootSound)
      .op("PlayClashSound", &S::PlayClashSound)
      .op("PlayAmmoHitSound", &S::PlayAmmoHitSound)
      .op("PlayCoinSound", &S::PlayCoinSound)
      .op("PlayDemonDeadSound", &S::PlayDemonDeadSound)
      .op("PlayExplosionEnd", &S::PlayExplosionEnd)
      .op("PlayJumpSound", &S::PlayJumpSound)
      .op("PlayHitSound", &S::PlayHitSound);
});
}  // namespace
