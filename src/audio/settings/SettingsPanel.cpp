/*
 * Keeps three things in step when a sound switch or volume changes: the profile's switches, the
 * Settings object behind settings.json, and the sounds now playing. A switch button flips the
 * profile's value first, lets keepSwitches copy it into the settings, then starts or stops the
 * sounds concerned. Volumes live in the settings as whole percents. Slider events and the step
 * buttons meet in the two change handlers, which ignore events until start() has set showing_. The
 * controls help is separate: a list of pages and an index that wraps at both ends.
 */
#include "audio/settings/SettingsPanel.h"

#include <algorithm>

#include "audio/MenuSoundManager.h"
#include "audio/SoundManagerScript.h"
#include "audio/settings/Settings.h"
#include "platform/RefCalls.h"
#include "profile/GameController.h"

using namespace kh::refs;

// The carousel is set up here, so page 0 is already the current one before any button can ask for
// the next or previous page.
void SettingsMenuSelectScript::awake() {
  MakeInstance();
  InitializeControlSprites();
}

namespace {
// Either sound manager may be absent, so each is tested by itself and one that is missing does not
// keep the other from updating.
void applyVolumes() {
  if (MenuSoundManager* m = MenuSoundManager::instance.get()) m->ApplyVolumes();
  if (SoundManagerScript* s = SoundManagerScript::instance.get()) s->ApplyVolumes();
}

// A slider's 0..1 as the settings' 0..100.
int percent(float value) { return int(std::clamp(value, 0.0f, 1.0f) * 100.0f + 0.5f); }
}  // namespace

// showing_ has to be set before the sliders are filled: setValue raises the change event, and the
// handlers would otherwise treat it as coming from the scene and push it back.
void SettingsMenuSelectScript::start() {
  showing_ = true;
  const Settings& s = settings::current();
  if (kh::Slider* m = musicVolumeSlider.get()) m->setValue(s.musicGain());
  if (kh::Slider* e = effectsVolumeSlider.get()) e->setValue(s.effectsGain());
  showVolumes();
  setActive(controlsBg, false);
  // Each toggle flips its switch, so two in a row leave it as it was, with the icon and the
  // sounds brought in line with it.
  MusicButton();
  MusicButton();
  SFXButton();
  SFXButton();
}

// `on` is the state before the press, so each choice below picks the opposite. With playSound
// true, the icon becomes music_Off, playSound becomes false and the menu music stops. Without a
// profile the press does nothing, not even to the icon.
void SettingsMenuSelectScript::MusicButton() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  const bool on = profile->playSound;
  setSprite(music_Img, on ? music_Off : music_On);
  profile->playSound = !on;
  keepSwitches();
  if (MenuSoundManager* sound = MenuSoundManager::instance.get()) {
    if (on)
      sound->StopMainMenuSound();
    else
      sound->PlayMainMenuSound();
  }
}

// Flips the effects switch as MusicButton does the music, but only switching off touches the
// sounds: the menu effects that may still be sounding are cut short.
void SettingsMenuSelectScript::SFXButton() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  const bool on = profile->PlayMenuSfx;
  setSprite(sfx_Img, on ? sfx_Off : sfx_On);
  profile->PlayMenuSfx = !on;
  keepSwitches();
  if (!on) return;  // turning effects on plays nothing
  if (MenuSoundManager* sound = MenuSoundManager::instance.get()) {
    sound->StopTapBtnSfx();
    sound->StopExitBtnSfx();
    sound->StopSelectBtnSfx();
    sound->StopPurchaseBtnSfx();
    sound->StopPurchasedItemSFX();
  }
}

// Changes no icon, unlike the two other switches. The switch is stored even when there is no
// SoundManagerScript; only starting or stopping the run's music depends on one.
void SettingsMenuSelectScript::GameplayMusicButton() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  const bool on = profile->PlayGameplayMusic;
  profile->PlayGameplayMusic = !on;
  keepSwitches();
  SoundManagerScript* sound = SoundManagerScript::instance.get();
  if (!sound) return;
  if (on) {
    sound->StopGameplaySound();
  } else {
    sound->PlayGameplaySound();
    sound->PlayIntroGameplaySound();
  }
}

// The switches go to settings.json when they differ from what it holds (the pairs of toggles
// before the first frame write nothing).
void SettingsMenuSelectScript::keepSwitches() {
  // The copy goes one way, from the profile to the settings, so the callers must flip the
  // profile's value before they call this.
  const GameController* profile = GameController::instance.get();
  if (!profile) return;
  Settings& s = settings::current();
  if (s.music == profile->playSound && s.effects == profile->PlayMenuSfx &&
      s.runMusic == profile->PlayGameplayMusic)
    return;
  s.music = profile->playSound;
  s.effects = profile->PlayMenuSfx;
  s.runMusic = profile->PlayGameplayMusic;
  settings::save();
}

// Until the panel first shows, a slider holds the scene's value, not the player's (the scene
// tells what a slider drives at its load): the player's volume goes back into the slider.
void SettingsMenuSelectScript::MusicVolumeChanged(float value) {
  // The incoming value is dropped here rather than stored, so loading the scene cannot overwrite
  // the player's saved volume.
  if (!showing_) {
    if (kh::Slider* m = musicVolumeSlider.get()) m->setValue(settings::current().musicGain());
    return;
  }
  Settings& s = settings::current();
  // The new volume is stored first because showVolumes prints what the settings hold, not the
  // value passed in.
  s.musicVolume = percent(value);
  showVolumes();
  applyVolumes();
  settings::save();
}

void SettingsMenuSelectScript::EffectsVolumeChanged(float value) {
  // The same guard as for the music slider: before start(), the stored effects volume wins over
  // the event's value.
  if (!showing_) {
    if (kh::Slider* e = effectsVolumeSlider.get()) e->setValue(settings::current().effectsGain());
    return;
  }
  Settings& s = settings::current();
  s.effectsVolume = percent(value);
  showVolumes();
  applyVolumes();
  settings::save();
}

// Only the sign of step matters; its size is not used. percent() rounds to the nearest whole
// number, so a slider at 0.29 counts as 29 even if the float lies slightly below.
void SettingsMenuSelectScript::stepVolume(const kh::Ref<kh::Slider>& slider, int step) {
  kh::Slider* s = slider.get();
  if (!s) return;
  // To the next multiple of ten in that direction, within 0..100; the slider's change event
  // does the rest.
  int now = percent(s->value());
  // Going up, both 80 and 85 give 90. Going down, 85 gives (94 / 10 - 1) * 10 = 80, while 80 gives
  // (89 / 10 - 1) * 10 = 70. At the ends this yields 110 or -10, which the clamp brings back to
  // 100 or 0.
  int next = step > 0 ? (now / 10 + 1) * 10 : ((now + 9) / 10 - 1) * 10;
  s->setValue(float(std::clamp(next, 0, 100)) / 100.0f);
}

void SettingsMenuSelectScript::showVolumes() {
  const Settings& s = settings::current();
  setText(musicVolumeText, std::to_string(s.musicVolume) + "%");
  setText(effectsVolumeText, std::to_string(s.effectsVolume) + "%");
}

void SettingsMenuSelectScript::ActivateControls() {
  setActive(controlsBg, true);
  setActive(SettingsPanel, false);
}

void SettingsMenuSelectScript::CloseControls() {
  setActive(controlsBg, false);
  setActive(SettingsPanel, true);
}

// Hides the current page before moving the index, then shows the new one. With three pages the
// index runs 0, 1, 2, 0. currentIndex must stay below the list's size, as it is used without a
// check.
void SettingsMenuSelectScript::NextControlSprite() {
  const int n = int(controlSprites.size());
  if (n == 0) return;  // no page to show
  setActive(controlSprites[size_t(currentIndex)], false);
  currentIndex = currentIndex + 1 == n ? 0 : currentIndex + 1;
  setActive(controlSprites[size_t(currentIndex)], true);
}

// Stepping back from page 0 goes to n - 1, the last page. The empty list has to be caught first,
// since n - 1 would then be -1.
void SettingsMenuSelectScript::PreviousControlSprite() {
  const int n = int(controlSprites.size());
  if (n == 0) return;
  setActive(controlSprites[size_t(currentIndex)], false);
  currentIndex = currentIndex == 0 ? n - 1 : currentIndex - 1;
  setActive(controlSprites[size_t(currentIndex)], true);
}

// Hides every page and not just the current one, because the next and previous buttons only hide
// the page they leave; another page left active would stay on screen.
void SettingsMenuSelectScript::InitializeControlSprites() {
  currentIndex = 0;
  for (auto& page : controlSprites) setActive(page, false);
  if (!controlSprites.empty()) setActive(controlSprites[0], true);
}

namespace {
using S = SettingsMenuSelectScript;
// currentIndex and showing_ are left out on purpose of the bound fields: they are state of the
// running panel, set in awake() and start().
const kh::Registration<S> kSettings("SettingsMenuSelectScript", [](auto& c) {
  c.field("music_Img", &S::music_Img)
      .field("sfx_Img", &S::sfx_Img)
      .field("music_On", &S::music_On)
      .field("music_Off", &S::music_Off)
      .field("sfx_On", &S::sfx_On)
      .field("sfx_Off", &S::sfx_Off)
      .field("controlSprites", &S::controlSprites)
      .field("controlsBg", &S::controlsBg)
      .field("SettingsPanel", &S::SettingsPanel)
      .field("musicVolumeSlider", &S::musicVolumeSlider)
      .field("effectsVolumeSlider", &S::effectsVolumeSlider)
      .field("musicVolumeText", &S::musicVolumeText)
      .field("effectsVolumeText", &S::effectsVolumeText)
      .op("MusicVolumeChanged", &S::MusicVolumeChanged)
      .op("MusicVolumeDown", &S::MusicVolumeDown)
      .op("MusicVolumeUp", &S::MusicVolumeUp)
      .op("EffectsVolumeDown", &S::EffectsVolumeDown)
      .op("EffectsVolumeUp", &S::EffectsVolumeUp)
      .op("EffectsVolumeChanged", &S::EffectsVolumeChanged)
      .op("MusicButton", &S::MusicButton)
      .op("SFXButton", &S::SFXButton)
      .op("GameplayMusicButton", &S::GameplayMusicButton)
      .op("ActivateControls", &S::ActivateControls)
      .op("CloseControls", &S::CloseControls)
      .op("NextControlSprite", &S::NextControlSprite)
      .op("PreviousControlSprite", &S::PreviousControlSprite);
});
}  // namespace
