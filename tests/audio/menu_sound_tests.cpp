/*
 * Drives the menu's sound manager and the settings panel in scenes built from JSON text, then
 * reads the audio sources, icons and profile switches. The fixture assembles a scene and hands it
 * over before its first frame, so a test can set switches or sources that the scene's start will
 * then meet. Time passes only through the headless runner, which lets delayed sounds be checked
 * just before and just after they are due. The switches live on the profile: the panel's buttons
 * flip them and the manager's gated operations obey them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundScene.h"
#include "audio/MenuSoundManager.h"
#include "audio/SoundManagerScript.h"
#include "audio/settings/SettingsPanel.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"

namespace {

using State = kh::AudioSource::State;

// The menu manager's six sources: field and child object.
const std::pair<const char*, const char*> kMenuSlots[] = {{"mainMenu_Audio", "MenuMusic"},
                                                          {"purchase_Audio", "Purchase"},
                                                          {"tap_Audio", "Tap"},
                                                          {"exit_Audio", "Exit"},
                                                          {"select_Audio", "Select"},
                                                          {"purchasedItem_Audio", "PurchasedItem"}};

// Builds the manager and its children together, so that each field holds a path such as
// "MenuSound/Tap" that leads to the manager's own child. The prefix keeps the fields of two
// managers apart although their children share names.
std::string menuManager(const std::string& name) {
  std::string fields, children;
  for (auto [field, child] : kMenuSlots) {
    // The music child gets the looping clip, so it does not run out during a test; the effects
    // play their clip once.
    const bool music = std::string(child) == "MenuMusic";
    fields += std::string(", \"") + field + "\": \"" + name + "/" + child + "\"";
    children += std::string(children.empty() ? "" : ",") + "{\"name\": \"" + child +
                "\", \"components\": [{\"type\": \"AudioSource\", \"clip\": \"" +
                (music ? "music" : "effect") + "\", \"loop\": " + (music ? "true" : "false") +
                "}]}";
  }
  return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"MenuSoundManager\"" + fields +
         "}], \"children\": [" + children + "]}";
}

// The settings panel with two icons, three help pages and its page object.
constexpr const char* kSettings = R"(
  {"name": "MusicIcon", "components": [{"type": "Image"}]},
  {"name": "SfxIcon", "components": [{"type": "Image"}]},
  {"name": "Controls"}, {"name": "SettingsPage"}, {"name": "H0"}, {"name": "H1"}, {"name": "H2"},
  {"name": "Settings", "components": [{"type": "SettingsMenuSelectScript", "music_Img": "MusicIcon",
    "sfx_Img": "SfxIcon", "controlSprites": ["H0", "H1", "H2"], "controlsBg": "Controls",
    "SettingsPanel": "SettingsPage"}]})";

// Inherits the scratch folder with the 2 s clips. Helpers that return references or use the
// manager dereference without a check, so a scene holding those objects must be loaded first.
class MenuSound : public test::SoundFolder {
 protected:
  // Loads the profile, a menu manager and extra objects; runs no frame.
  void load(const std::string& extra = "") {
    // extra is pasted straight after the manager's object, so it must be empty or begin with a
    // comma.
    std::string scene =
        "{\"objects\": [" + test::profileObject() + "," + menuManager("MenuSound") + extra + "]}";
    ASSERT_EQ(engine.loadSceneFromText(scene, "menu.json"), "");
    profile = GameController::instance.get();
    ASSERT_TRUE(profile);
    // Only scenes whose extra holds the panel get here; in the others settings stays null and
    // pages stays empty. The sprites are set before the first frame, so they are in place when the
    // panel first shows its icons.
    if (kh::Object* o = engine.find("Settings")) {
      settings = o->getComponent<SettingsMenuSelectScript>();
      for (auto& page : settings->controlSprites) pages.push_back(page.get());
      settings->music_On = musicOn;
      settings->music_Off = musicOff;
      settings->sfx_On = sfxOn;
      settings->sfx_Off = sfxOff;
    }
  }
  // Looks the child up by its bare name, so it suits scenes in which that name occurs once.
  kh::AudioSource& source(const char* child) {
    return *engine.find(child)->getComponent<kh::AudioSource>();
  }
  MenuSoundManager& manager() { return *MenuSoundManager::instance.get(); }
  // Goes through the class registry instead of calling the method, so an operation that is not
  // registered under this name fails the test.
  void call(const std::string& op) {
    const kh::OperationInfo* info = kh::findClass("MenuSoundManager")->findOperation(op);
    ASSERT_NE(info, nullptr) << op;
    info->call(manager());
  }
  kh::SpriteRef icon(const char* name) {
    return engine.find(name)->getComponent<kh::Image>()->sprite;
  }
  // Gives the index of the visible help page, or -1 when none or more than one is active. It walks
  // the pointers kept by load() because find() does not return inactive objects.
  int shownPage() {
    int shown = -1, count = 0;
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i] && pages[i]->activeSelf()) shown = int(i), ++count;
    return count == 1 ? shown : -1;
  }

  // Each icon state has its own asset object, so comparing an image's sprite with one of these
  // tells exactly which one the panel chose.
  const kh::SpriteRef musicOn = std::make_shared<kh::SpriteAsset>(kh::SpriteAsset{"musicOn", {}});
  const kh::SpriteRef musicOff = std::make_shared<kh::SpriteAsset>(kh::SpriteAsset{"musicOff", {}});
  const kh::SpriteRef sfxOn = std::make_shared<kh::SpriteAsset>(kh::SpriteAsset{"sfxOn", {}});
  const kh::SpriteRef sfxOff = std::make_shared<kh::SpriteAsset>(kh::SpriteAsset{"sfxOff", {}});

  // The runner is constructed from the engine, so the engine has to be declared first.
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  GameController* profile = nullptr;
  SettingsMenuSelectScript* settings = nullptr;
  std::vector<kh::Object*> pages;
};

// ---- Menu sound manager

TEST_F(MenuSound, MusicStartsWithTheSceneOnlyWhenItsSwitchIsOn) {
  for (bool on : {true, false}) {
    load();
    // Set after loading but before any frame, so the manager meets this value when it starts.
    profile->playSound = on;
    source("MenuMusic").playOnAwake = true;  // the manager's stop wins over the scene's start
    run.seconds(0.5);
    EXPECT_EQ(source("MenuMusic").state(), on ? State::Playing : State::Stopped) << on;
  }
  profile->playSound = true;
}

TEST_F(MenuSound, GatedEffectsPlayOrCutTheirOwnSound) {
  const std::pair<const char*, const char*> ops[] = {{"PlayTapBtnSfx", "Tap"},
                                                     {"PlaySelectBtnSfx", "Select"},
                                                     {"PlayPurchaseBtnSfx", "Purchase"},
                                                     {"PlayPurchasedItemSound", "PurchasedItem"}};
  load();
  run.frame();
  for (bool on : {true, false}) {
    for (auto [op, child] : ops) {
      SCOPED_TRACE(std::string(op) + (on ? " on" : " off"));
      // The sound is brought 0.3 s into its 2 s clip first. A time of 0 after the call then proves
      // a restart when the switch is on and a cut when it is off.
      source(child).play();
      run.seconds(0.3);
      profile->PlayMenuSfx = on;
      call(op);
      EXPECT_EQ(source(child).state(), on ? State::Playing : State::Stopped);
      EXPECT_NEAR(source(child).time(), 0, 1e-3);         // restarted or cut off
      EXPECT_EQ(source("Exit").state(), State::Stopped);  // the others untouched
      source(child).stop();
    }
  }
}

TEST_F(MenuSound, ExitSoundStartsAfterAFifthOfASecond) {
  load();
  run.frame();
  call("PlayExitBtnSfx");
  // 0.15 s is short of the 0.2 s delay, so the source is still waiting; another 0.1 s makes 0.25
  // s, past it.
  run.seconds(0.15);
  EXPECT_EQ(source("Exit").state(), State::Scheduled);
  run.seconds(0.1);
  EXPECT_EQ(source("Exit").state(), State::Playing);
  // The sound is about 0.05 s into a 2 s clip here, so after another 0.3 s it cannot have ended by
  // itself: Stopped means that the call cut it.
  profile->PlayMenuSfx = false;
  call("PlayExitBtnSfx");
  run.seconds(0.3);
  EXPECT_EQ(source("Exit").state(), State::Stopped);
}

TEST_F(MenuSound, StopMainMenuSoundPausesTheMusic) {
  load();
  run.seconds(0.5);
  call("StopMainMenuSound");
  // Read after the call: a paused source keeps its place, near 0.5 s here, while a stopped one
  // would be back at 0.
  const float place = source("MenuMusic").time();
  EXPECT_EQ(source("MenuMusic").state(), State::Paused);
  EXPECT_GT(place, 0.3f);
  call("PlayMainMenuSound");
  EXPECT_EQ(source("MenuMusic").state(), State::Playing);
}

TEST_F(MenuSound, SwitchFreePlayersIgnoreTheSwitches) {
  load(R"(, {"name": "Clicks", "components": [{"type": "AudioSource"},
              {"type": "AudioFX", "btn_1": "effect", "btn_selected": "effect"}]},
            {"name": "Jingle", "components": [{"type": "AudioSource", "clip": "music"},
              {"type": "AudioMainMenu"}]},
            {"name": "Tune", "components": [{"type": "AudioSource", "clip": "music"},
              {"type": "Audio"}]},
            {"name": "Bang", "components": [{"type": "AudioSource", "clip": "effect"},
              {"type": "AudioEffects"}]})");
  // Both switches go off before the first frame, so the players below start against them. The menu
  // music, which does obey its switch, stays stopped at the end as the counterpart.
  profile->playSound = false;
  profile->PlayMenuSfx = false;
  run.frame();
  EXPECT_EQ(source("Bang").state(), State::Playing);
  EXPECT_EQ(source("Jingle").state(), State::Scheduled);
  auto* fx = engine.find("Clicks")->getComponent<AudioFX>();
  fx->Btn1();
  fx->Btn1();
  fx->Btn2();  // no clip: nothing
  // The two clicks overlap on one source instead of the second replacing the first.
  EXPECT_EQ(source("Clicks").oneShotsPlaying(), 2);
  run.seconds(0.55);
  EXPECT_EQ(source("Jingle").state(), State::Playing);
  EXPECT_EQ(source("Tune").state(), State::Playing);
  EXPECT_EQ(source("MenuMusic").state(), State::Stopped);
  profile->playSound = profile->PlayMenuSfx = true;
}

// Both managers start in the same frame. The one loaded first stays the instance, and the later
// one is gone with its object by the end of that frame.
TEST_F(MenuSound, ASecondManagerDestroysItself) {
  load("," + menuManager("Spare"));
  run.frame();
  EXPECT_EQ(&manager().object(), engine.find("MenuSound"));
  EXPECT_EQ(engine.find("Spare"), nullptr);
}

// ---- Settings panel

TEST_F(MenuSound, OpeningTheSettingsBringsIconsInLine) {
  load(std::string(",") + kSettings);
  run.seconds(0.2);
  EXPECT_EQ(icon("MusicIcon"), musicOn);
  EXPECT_EQ(icon("SfxIcon"), sfxOn);
  // Showing the icons must only read the switches; a panel that ran its button code on opening
  // would flip them.
  EXPECT_TRUE(profile->playSound && profile->PlayMenuSfx && profile->PlayGameplayMusic);
  EXPECT_EQ(source("MenuMusic").state(), State::Playing);
  EXPECT_EQ(engine.find("Controls"), nullptr);
  EXPECT_EQ(shownPage(), 0);
}

TEST_F(MenuSound, OpeningWithSwitchesOffShowsTheOffIcons) {
  load(std::string(",") + kSettings);
  profile->playSound = profile->PlayMenuSfx = false;
  run.seconds(0.2);
  EXPECT_EQ(icon("MusicIcon"), musicOff);
  EXPECT_EQ(icon("SfxIcon"), sfxOff);
  EXPECT_FALSE(profile->playSound || profile->PlayMenuSfx);
  // Paused would do as well as stopped; what matters is that nothing is heard.
  EXPECT_NE(source("MenuMusic").state(), State::Playing);
  profile->playSound = profile->PlayMenuSfx = true;
}

TEST_F(MenuSound, MusicButtonPausesAndResumes) {
  load(std::string(",") + kSettings);
  run.seconds(0.5);
  settings->MusicButton();
  EXPECT_FALSE(profile->playSound);
  EXPECT_EQ(icon("MusicIcon"), musicOff);
  EXPECT_EQ(source("MenuMusic").state(), State::Paused);
  settings->MusicButton();
  EXPECT_TRUE(profile->playSound);
  EXPECT_EQ(icon("MusicIcon"), musicOn);
  EXPECT_EQ(source("MenuMusic").state(), State::Playing);
}

// The effects are started directly on their sources, so all five are sounding when the button is
// pressed and each one has something to cut.
TEST_F(MenuSound, EffectsOffCutsTheFiveEffectsAndKeepsThemQuiet) {
  load(std::string(",") + kSettings);
  run.frame();
  for (const char* child : {"Purchase", "Tap", "Exit", "Select", "PurchasedItem"})
    source(child).play();
  settings->SFXButton();
  EXPECT_FALSE(profile->PlayMenuSfx);
  for (const char* child : {"Purchase", "Tap", "Exit", "Select", "PurchasedItem"})
    EXPECT_EQ(source(child).state(), State::Stopped) << child;
  call("PlayTapBtnSfx");
  EXPECT_EQ(source("Tap").state(), State::Stopped);
  settings->SFXButton();  // on again: nothing plays until asked
  EXPECT_TRUE(profile->PlayMenuSfx);
  EXPECT_EQ(icon("SfxIcon"), sfxOn);
  EXPECT_EQ(source("Tap").state(), State::Stopped);
  EXPECT_EQ(source("MenuMusic").state(), State::Playing);
}

// The button reaches the gameplay manager, so this scene holds both managers. Switching off stops
// only the background; switching on schedules the intro first and the background after it.
TEST_F(MenuSound, GameplayMusicButtonDrivesTheRunsManager) {
  load(std::string(",") + kSettings + "," + test::managerObject("RunSound"));
  run.frame();
  kh::AudioSource& intro = *SoundManagerScript::instance->intro_Gameplay_Audio.get();
  kh::AudioSource& background = *SoundManagerScript::instance->gameplay_background_Audio.get();
  run.seconds(1.2);
  settings->GameplayMusicButton();
  EXPECT_FALSE(profile->PlayGameplayMusic);
  EXPECT_EQ(background.state(), State::Stopped);
  EXPECT_EQ(intro.state(), State::Playing);  // the intro is not stopped
  // The intro's clip loops and would go on playing, so it is stopped by hand to let the next press
  // be seen starting it afresh.
  intro.stop();
  settings->GameplayMusicButton();
  EXPECT_TRUE(profile->PlayGameplayMusic);
  // Counted from the press, the intro is still waiting at 0.45 s and plays by 0.55 s; the
  // background is still waiting then and plays by 1.05 s.
  run.seconds(0.45);
  EXPECT_EQ(intro.state(), State::Scheduled);
  run.seconds(0.1);
  EXPECT_EQ(intro.state(), State::Playing);
  EXPECT_EQ(background.state(), State::Scheduled);
  run.seconds(0.5);
  EXPECT_EQ(background.state(), State::Playing);
}

TEST_F(MenuSound, SwitchesFlipWithoutManagers) {
  // Loads the scene directly because load() always adds a menu manager. With neither sound manager
  // present, the buttons must still flip the profile's switches.
  ASSERT_EQ(engine.loadSceneFromText(
                std::string("{\"objects\": [") + test::profileObject() + "," + kSettings + "]}",
                "settings.json"),
            "");
  run.frame();
  auto* panel = engine.find("Settings")->getComponent<SettingsMenuSelectScript>();
  GameController* p = GameController::instance.get();
  panel->MusicButton();
  panel->SFXButton();
  panel->GameplayMusicButton();
  EXPECT_FALSE(p->playSound || p->PlayMenuSfx || p->PlayGameplayMusic);
  p->playSound = p->PlayMenuSfx = p->PlayGameplayMusic = true;
}

// With three pages, four steps forward from page 0 give 1, 2, 0, 1.
TEST_F(MenuSound, ControlsCarouselWrapsBothWays) {
  load(std::string(",") + kSettings);
  run.frame();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    settings->NextControlSprite();
    seen.push_back(shownPage());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  settings->PreviousControlSprite();
  settings->PreviousControlSprite();
  EXPECT_EQ(shownPage(), 2);  // from page 0 back to the last
  // The controls and the settings page replace each other, and find() returning null stands for
  // hidden.
  settings->ActivateControls();
  EXPECT_NE(engine.find("Controls"), nullptr);
  EXPECT_EQ(engine.find("SettingsPage"), nullptr);
  settings->CloseControls();
  EXPECT_EQ(engine.find("Controls"), nullptr);
  EXPECT_NE(engine.find("SettingsPage"), nullptr);
  // Opening and closing the controls leaves the carousel on the page it had reached.
  EXPECT_EQ(settings->page(), 2);
}

}  // namespace
