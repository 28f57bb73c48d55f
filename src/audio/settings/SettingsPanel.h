#pragma once

#include <vector>

#include "platform/Components.h"

// The settings panel: switches the menu music, the sound effects and the run's music on and
// off, starting or silencing the affected sounds at once, sets the music and effects volumes,
// and shows the controls help with a page carousel. The switches live in the profile while the
// application runs and are kept in settings.json with the volumes; the profile file is never
// saved from here.
class SettingsMenuSelectScript : public kh::Behaviour {
 public:
  static inline kh::Ref<SettingsMenuSelectScript> instance;

  kh::Ref<kh::Image> music_Img;
  kh::Ref<kh::Image> sfx_Img;
  kh::SpriteRef music_On;
  kh::SpriteRef music_Off;
  kh::SpriteRef sfx_On;
  kh::SpriteRef sfx_Off;
  std::vector<kh::Ref<kh::Object>> controlSprites;
  kh::Ref<kh::Object> controlsBg;
  kh::Ref<kh::Object> SettingsPanel;
  kh::Ref<kh::Slider> musicVolumeSlider;
  kh::Ref<kh::Slider> effectsVolumeSlider;
  kh::Ref<kh::Text> musicVolumeText;  // "80%"
  kh::Ref<kh::Text> effectsVolumeText;

  void awake() override;
  void start() override;

  void MakeInstance() { kh::registerOrStay(instance, this); }
  void MusicButton();
  void SFXButton();
  void GameplayMusicButton();
  void ActivateControls();
  void CloseControls();
  void NextControlSprite();
  void PreviousControlSprite();
  void InitializeControlSprites();
  // The volume sliders' change events (0..1): the volumes follow at once and are kept in the
  // settings file as 0..100.
  void MusicVolumeChanged(float value);
  void EffectsVolumeChanged(float value);
  // The - and + buttons beside the sliders: ten steps down or up.
  void MusicVolumeDown() { stepVolume(musicVolumeSlider, -10); }
  void MusicVolumeUp() { stepVolume(musicVolumeSlider, 10); }
  void EffectsVolumeDown() { stepVolume(effectsVolumeSlider, -10); }
  void EffectsVolumeUp() { stepVolume(effectsVolumeSlider, 10); }

  int page() const { return currentIndex; }

 private:
  void keepSwitches();
  void showVolumes();
  void stepVolume(const kh::Ref<kh::Slider>& slider, int percent);
  int currentIndex = 0;
  bool showing_ = false;  // started: the sliders show the player's volumes
};
