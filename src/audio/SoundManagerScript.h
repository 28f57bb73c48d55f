#pragma once

#include <vector>

#include "audio/SourceVolumes.h"
#include "platform/Behaviour.h"
#include "platform/Components.h"

// All music and effects of a run: one audio source per sound. The other behaviours ask for a
// sound through instance, and every call is skipped when no manager is registered. Effects
// follow the profile's PlayMenuSfx switch, the run's music its PlayGameplayMusic switch.
class SoundManagerScript : public kh::Behaviour {
 public:
  static inline kh::Ref<SoundManagerScript> instance;

  kh::Ref<kh::AudioSource> mainMenu_Audio;
  kh::Ref<kh::AudioSource> intro_Gameplay_Audio;
  kh::Ref<kh::AudioSource> gameplay_background_Audio;
  kh::Ref<kh::AudioSource> shoot_Audio;
  kh::Ref<kh::AudioSource> clash_Audio;
  kh::Ref<kh::AudioSource> coin_pickup_Audio;
  kh::Ref<kh::AudioSource> demonDead_Audio;
  kh::Ref<kh::AudioSource> explosionEnd_Audio;
  kh::Ref<kh::AudioSource> ammo_Audio;
  // Kept for the scene's sake; each source plays the clip assigned to the source itself.
  kh::ClipRef mainMenu_Clip;
  kh::ClipRef intro_Gameplay_Clip;
  kh::ClipRef gameplay_background_Clip;
  kh::ClipRef shoot_Clip;
  kh::ClipRef clash_Clip;
  kh::ClipRef coin_pickup_Clip;
  kh::ClipRef demonDead_Clip;
  kh::ClipRef explosionEnd_Clip;
  kh::ClipRef ammo_Clip;
  // The bounce and the fatal hit. The bounce takes the next of its clips each time (the same
  // sound a few per cent higher or lower), so a run of bounces never drones.
  kh::Ref<kh::AudioSource> jump_Audio;
  std::vector<kh::ClipRef> jump_Clips;
  kh::Ref<kh::AudioSource> hit_Audio;

  void awake() override;
  void start() override;

  void MakeInstance();
  // Brings the sources to the player\'s music and effects volumes (settings panel sliders).
  void ApplyVolumes() const { volumes_.apply(); }

  void PlayIntroGameplaySound();
  void PlayGameplaySound();
  void PlayGameOverSound();
  void PlayMainMenuSound();
  void StopGameplaySound();
  void StopIntroGameplaySound();
  void PauseMenuSound();
  void PlayMenuSound();

  void PlayShootSound();
  void PlayClashSound();
  void PlayAmmoHitSound();
  void PlayCoinSound();
  void PlayDemonDeadSound();
  void PlayExplosionEnd();
  void PlayJumpSound();
  void PlayHitSound();

 private:
  SourceVolumes volumes_;
  size_t nextJump_ = 0;
};
