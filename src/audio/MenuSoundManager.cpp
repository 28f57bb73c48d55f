/*
 * Turns each request for a menu sound into a play, delayed play, pause or stop on that sound's
 * audio source. In MenuSoundManager, awake registers the shared instance and hands the sources to
 * volumes_, then start lets the profile's switch decide about the music. The settings panel
 * reaches the same object through instance to silence sounds or rescale volumes. The smaller
 * behaviours fetch their own object's source in start and work without the manager or the profile.
 */
#include "audio/MenuSoundManager.h"

#include "platform/RefCalls.h"
#include "profile/GameController.h"

using namespace kh::refs;

namespace {

// The switches as the profile holds them; without a profile they read as at launch: on.
bool musicOn() {
  const GameController* profile = GameController::instance.get();
  return !profile || profile->playSound;
}

bool effectsOn() {
  const GameController* profile = GameController::instance.get();
  return !profile || profile->PlayMenuSfx;
}

// One voice per sound; with effects off the request cuts a sound of its kind off.
void playEffect(const kh::Ref<kh::AudioSource>& source) {
  if (effectsOn())
    play(source);
  else
    stop(source);
}

// Needs both a source and a clip; with either missing the click is silently dropped.
void playOnce(const kh::Ref<kh::AudioSource>& source, const kh::ClipRef& clip) {
  kh::AudioSource* s = source.get();
  if (s && clip) s->playOneShot(clip);
}

kh::Ref<kh::AudioSource> ownSource(kh::Behaviour& b) {
  return kh::Ref<kh::AudioSource>(b.object().getComponent<kh::AudioSource>());
}

}  // namespace

// Stops the music when the switch is off, where StopMainMenuSound only pauses it.
void MenuSoundManager::PlayandStopSound() {
  if (musicOn())
    play(mainMenu_Audio);
  else
    stop(mainMenu_Audio);
}

// Does not read the switch: the caller decides. The settings panel flips playSound first and then
// picks this call or the pause.
void MenuSoundManager::PlayMainMenuSound() { play(mainMenu_Audio); }
void MenuSoundManager::StopMainMenuSound() { pause(mainMenu_Audio); }
void MenuSoundManager::PlayTapBtnSfx() { playEffect(tap_Audio); }

// The switch is read at the request, not 0.2 s later when the sound is due.
void MenuSoundManager::PlayExitBtnSfx() {
  if (effectsOn())
    playDelayed(exit_Audio, 0.2f);
  else
    stop(exit_Audio);
}

void MenuSoundManager::PlaySelectBtnSfx() { playEffect(select_Audio); }
void MenuSoundManager::PlayPurchaseBtnSfx() { playEffect(purchase_Audio); }
void MenuSoundManager::PlayPurchasedItemSound() { playEffect(purchasedItem_Audio); }
// The stop calls ignore the switch; the settings panel calls all five when effects are turned off.
void MenuSoundManager::StopTapBtnSfx() { stop(tap_Audio); }
void MenuSoundManager::StopExitBtnSfx() { stop(exit_Audio); }
void MenuSoundManager::StopSelectBtnSfx() { stop(select_Audio); }
void MenuSoundManager::StopPurchaseBtnSfx() { stop(purchase_Audio); }
void MenuSoundManager::StopPurchasedItemSFX() { stop(purchasedItem_Audio); }

// Overwrites whatever source the scene put in the registered audioSource field with the one on
// this object.
void AudioFX::start() { audioSource = ownSource(*this); }
void AudioFX::Btn1() { playOnce(audioSource, btn_1); }
void AudioFX::Btn2() { playOnce(audioSource, btn_2); }
void AudioFX::Btn3() { playOnce(audioSource, btn_3); }
void AudioFX::Btn_selected() { playOnce(audioSource, btn_selected); }

void AudioMainMenu::start() {
  menuAudio = ownSource(*this);
  playDelayed(menuAudio, 0.5f);
}

void Audio::start() {
  myAudio = ownSource(*this);
  playDelayed(myAudio, 0.5f);
}

// The source must be fetched before Play, which would otherwise work on an unset myAudio.
void AudioEffects::start() {
  myAudio = ownSource(*this);
  Play();
}

void AudioEffects::Play() { play(myAudio); }

// The flag marks music (true) or effect (false) and so picks the player's volume that scales the
// source. Add every source before apply: add takes the current volume as the scene's. With a scene
// volume of 0.5 and a gain of 0.8, apply gives 0.4; adding that source again afterwards would
// record 0.4 and bring it down to 0.32.
void MenuSoundManager::awake() {
  MakeInstance();
  volumes_.add(mainMenu_Audio, true);
  volumes_.add(purchase_Audio, false);
  volumes_.add(tap_Audio, false);
  volumes_.add(exit_Audio, false);
  volumes_.add(select_Audio, false);
  volumes_.add(purchasedItem_Audio, false);
  volumes_.apply();
}

namespace {
using M = MenuSoundManager;
// The strings are separate from the C++ names, so a member can be renamed here while its
// registered name stays the same.
const kh::Registration<M> kMenuSound("MenuSoundManager", [](auto& c) {
  c.field("mainMenu_Audio", &M::mainMenu_Audio)
      .field("purchase_Audio", &M::purchase_Audio)
      .field("tap_Audio", &M::tap_Audio)
      .field("exit_Audio", &M::exit_Audio)
      .field("select_Audio", &M::select_Audio)
      .field("purchasedItem_Audio", &M::purchasedItem_Audio)
      .op("PlayandStopSound", &M::PlayandStopSound)
      .op("PlayMainMenuSound", &M::PlayMainMenuSound)
      .op("StopMainMenuSound", &M::StopMainMenuSound)
      .op("PlayTapBtnSfx", &M::PlayTapBtnSfx)
      .op("PlayExitBtnSfx", &M::PlayExitBtnSfx)
      .op("PlaySelectBtnSfx", &M::PlaySelectBtnSfx)
      .op("PlayPurchaseBtnSfx", &M::PlayPurchaseBtnSfx)
      .op("PlayPurchasedItemSound", &M::PlayPurchasedItemSound)
      .op("StopTapBtnSfx", &M::StopTapBtnSfx)
      .op("StopExitBtnSfx", &M::StopExitBtnSfx)
      .op("StopSelectBtnSfx", &M::StopSelectBtnSfx)
      .op("StopPurchaseBtnSfx", &M::StopPurchaseBtnSfx)
      .op("StopPurchasedItemSFX", &M::StopPurchasedItemSFX);
});
const kh::Registration<AudioFX> kAudioFX("AudioFX", [](auto& c) {
  c.field("audioSource", &AudioFX::audioSource)
      .field("btn_1", &AudioFX::btn_1)
      .field("btn_2", &AudioFX::btn_2)
      .field("btn_3", &AudioFX::btn_3)
      .field("btn_selected", &AudioFX::btn_selected)
      .op("Btn1", &AudioFX::Btn1)
      .op("Btn2", &AudioFX::Btn2)
      .op("Btn3", &AudioFX::Btn3)
      .op("Btn_selected", &AudioFX::Btn_selected);
});
// Registered with no fields or operations: these two act through start alone.
const kh::Registration<AudioMainMenu> kAudioMainMenu("AudioMainMenu", [](auto&) {});
const kh::Registration<Audio> kAudio("Audio", [](auto&) {});
const kh::Registration<AudioEffects> kAudioEffects("AudioEffects", [](auto& c) {
  c.op("Play", &AudioEffects::Play);
});
}  // namespace
