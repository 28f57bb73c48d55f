#pragma once

#include "audio/SourceVolumes.h"
#include "platform/Behaviour.h"
#include "platform/Components.h"

// The menu scene's music and button sounds: one audio source per sound. The menu music follows
// the profile's playSound switch, every button sound its PlayMenuSfx switch. A call on a
// source that the scene left unset is skipped.
class MenuSoundManager : public kh::Behaviour {
 public:
  static inline kh::Ref<MenuSoundManager> instance;

  kh::Ref<kh::AudioSource> mainMenu_Audio;
  kh::Ref<kh::AudioSource> purchase_Audio;
  kh::Ref<kh::AudioSource> tap_Audio;
  kh::Ref<kh::AudioSource> exit_Audio;
  kh::Ref<kh::AudioSource> select_Audio;
  kh::Ref<kh::AudioSource> purchasedItem_Audio;

  void awake() override;
  void start() override { PlayandStopSound(); }

  void MakeInstance() { kh::registerOrDestroy(instance, this); }
  // Brings the sources to the player\'s music and effects volumes (settings panel sliders).
  void ApplyVolumes() const { volumes_.apply(); }

  void PlayandStopSound();
  void PlayMainMenuSound();
  // Pauses the music (it keeps its place).
  void StopMainMenuSound();
  void PlayTapBtnSfx();
  void PlayExitBtnSfx();
  void PlaySelectBtnSfx();
  void PlayPurchaseBtnSfx();
  void PlayPurchasedItemSound();
  void StopTapBtnSfx();
  void StopExitBtnSfx();
  void StopSelectBtnSfx();
  void StopPurchaseBtnSfx();
  void StopPurchasedItemSFX();

 private:
  SourceVolumes volumes_;
};

// Button clicks played as overlapping one-shot clips on its own object's source, whatever the
// switches say.
class AudioFX : public kh::Behaviour {
 public:
  kh::Ref<kh::AudioSource> audioSource;
  kh::ClipRef btn_1, btn_2, btn_3, btn_selected;

  void start() override;

  void Btn1();
  void Btn2();
  void Btn3();
  void Btn_selected();
};

// Plays its own object's source 0.5 s after the scene starts, whatever the switches say.
class AudioMainMenu : public kh::Behaviour {
 public:
  void start() override;

 private:
  kh::Ref<kh::AudioSource> menuAudio;
};

// Plays its own object's source 0.5 s after the scene starts, whatever the switches say.
class Audio : public kh::Behaviour {
 public:
  void start() override;

 private:
  kh::Ref<kh::AudioSource> myAudio;
};

// Plays its own object's source at once, whatever the switches say.
class AudioEffects : public kh::Behaviour {
 public:
  static inline kh::Ref<AudioEffects> instance;  // never set; kept for the scenes' sake

  void start() override;
  void Play();

 private:
  kh::Ref<kh::AudioSource> myAudio;
};
