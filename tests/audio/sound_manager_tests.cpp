/*
 * Runs the game's sound components in small scenes made from text and checks the state and
 * position of their sources as the headless runner moves time on. The Sound fixture loads a
 * profile and one manager; tests then set the profile's switches, call an operation, wait and look
 * at the sources through kSlots. A table covers the operations against the switches, and later
 * tests go through the run controller, the volume control, the delayed starter and the shipped
 * scene. Switches that matter while a scene wakes must be set before it loads, which is why some
 * tests load a scene with only the profile first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "../Scratch.h"
#include "SoundScene.h"
#include "audio/AudioGamePlay.h"
#include "audio/SoundManagerScript.h"
#include "audio/VolumeControlScript.h"
#include "audio/settings/Settings.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/headless/FakeAds.h"
#include "platform/headless/Headless.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"

namespace {

using State = kh::AudioSource::State;
using test::kSlots;
using test::SourceSlot;

// A scene with the profile and one manager, built and run to its first frame.
class Sound : public test::SoundFolder {
 protected:
  // The extra text is placed straight after the manager's object, so it must bring its own leading
  // comma. Each load replaces the scene: the pointers set here, and sources taken from them, are
  // good only until the next one. A test that loads a scene without this helper has to fetch the
  // manager itself.
  void load(const std::string& extra = "") {
    std::string scene = "{\"objects\": [" + test::profileObject() + "," +
                        test::managerObject("SoundManager") + extra + "]}";
    ASSERT_EQ(engine.loadSceneFromText(scene, "sound.json"), "");
    run.frame();
    manager = SoundManagerScript::instance.get();
    profile = GameController::instance.get();
    ASSERT_TRUE(manager && profile);
  }
  // Follows the slot's pointer to member on the current manager. Neither step is checked, so the
  // manager must be loaded and the field bound to a source.
  kh::AudioSource& source(const SourceSlot& slot) { return *(manager->*slot.member).get(); }
  // Looks the operation up by its registered name, so the table can hold plain strings. An unknown
  // name fails here with that name.
  void call(const std::string& op) {
    const kh::OperationInfo* info = kh::findClass("SoundManagerScript")->findOperation(op);
    ASSERT_NE(info, nullptr) << op;
    info->call(*manager);
  }

  // The runner is built from the engine, so the engine has to be declared before it.
  kh::Engine engine;
  kh::HeadlessRunner run{engine};
  SoundManagerScript* manager = nullptr;
  GameController* profile = nullptr;
};

// ---- Every operation against both switches, with every source playing 0.3 s in beforehand.

struct Heard {
  // What a source should be doing, and how many seconds into its clip it should be.
  State state;
  float time;
};
// The three entries are for 0, 0.45 and 1.05 s after the call. Times count from 0 although the
// source was already 0.3 s in, so these rows also show that the call starts the clip over.
constexpr Heard kPlaying[3] = {
    {State::Playing, 0}, {State::Playing, 0.45f}, {State::Playing, 1.05f}};
constexpr Heard kStopped[3] = {{State::Stopped, 0}, {State::Stopped, 0}, {State::Stopped, 0}};
// The position stays at the 0.3 s already played, however long the pause lasts.
constexpr Heard kPaused[3] = {{State::Paused, 0.3f}, {State::Paused, 0.3f}, {State::Paused, 0.3f}};
// A start delayed by 0.5 s is still waiting at 0.45 s, and at 1.05 s it is 1.05 - 0.5 = 0.55 s
// into the clip.
constexpr Heard kAfterHalf[3] = {
    {State::Scheduled, 0}, {State::Scheduled, 0}, {State::Playing, 0.55f}};
// With a delay of one second the last look finds only 1.05 - 1 = 0.05 s played.
constexpr Heard kAfterOne[3] = {
    {State::Scheduled, 0}, {State::Scheduled, 0}, {State::Playing, 0.05f}};

// One operation under one setting of the switches. The heard pointer must lead to three entries,
// one for each look.
struct OpRow {
  const char* op;
  const char* source;  // the child that the operation works on
  bool sfx, music;     // PlayMenuSfx, PlayGameplayMusic (PlayGameplaySfx is always !sfx)
  const Heard* heard;  // right after the call, 0.45 s and 1.05 s later
};

// GoogleTest finds this through the type's namespace and prints the row in words when a case
// fails.
void PrintTo(const OpRow& r, std::ostream* os) {
  *os << r.op << (r.sfx ? " sfx on" : " sfx off") << (r.music ? " music on" : " music off");
}

class Operations : public Sound, public ::testing::WithParamInterface<OpRow> {};

TEST_P(Operations, WorkOnTheirOneSource) {
  const OpRow& row = GetParam();
  load();
  // Every source plays beforehand, so a stop or a pause has something to act on, and a restart can
  // be told from a clip that simply went on.
  for (const SourceSlot& s : kSlots) source(s).play();
  run.seconds(0.3);
  profile->PlayMenuSfx = row.sfx;
  profile->PlayGameplaySfx = !row.sfx;  // consulted by nothing
  profile->PlayGameplayMusic = row.music;
  call(row.op);
  // Added up, the waits give looks at 0, 0.45 and 1.05 s: just short of the half-second delay and
  // just past the one-second delay.
  const double waits[3] = {0, 0.45, 0.6};
  for (int k = 0; k < 3; ++k) {
    run.seconds(waits[k]);
    const double since = waits[0] + (k > 0 ? waits[1] : 0) + (k > 1 ? waits[2] : 0);
    for (const SourceSlot& s : kSlots) {
      SCOPED_TRACE(std::string(s.child) + " " + std::to_string(since) + " s after the call");
      bool mine = std::string(s.child) == row.source;
      // The sources the operation does not own must go on undisturbed: at the last look they are
      // 0.3 + 1.05 = 1.35 s in.
      Heard expected = mine ? row.heard[k] : Heard{State::Playing, float(0.3 + since)};
      EXPECT_EQ(source(s).state(), expected.state);
      EXPECT_NEAR(source(s).time(), expected.time, 2e-3);
    }
  }
}

// Builds 32 rows: seven ungated operations with both switches on and both off, two for the gated
// music and two for each of the eight effects.
std::vector<OpRow> operationRows() {
  std::vector<OpRow> rows;
  // Music and controls: no gate, the same with both switches on or both off.
  for (bool on : {true, false}) {
    rows.push_back({"PlayIntroGameplaySound", "Intro", on, on, kAfterHalf});
    rows.push_back({"PlayGameplaySound", "Background", on, on, kAfterOne});
    rows.push_back({"PlayGameOverSound", "Background", on, on, kStopped});
    rows.push_back({"PlayMainMenuSound", "MainMenu", on, on, kPlaying});
    rows.push_back({"StopGameplaySound", "Background", on, on, kStopped});
    rows.push_back({"StopIntroGameplaySound", "Intro", on, on, kStopped});
    rows.push_back({"PauseMenuSound", "Background", on, on, kPaused});
  }
  // The music's gate: gameplay music, whatever the effects switch says.
  rows.push_back({"PlayMenuSound", "Background", false, true, kAfterOne});
  // With gameplay music off the request does more than start nothing: it stops the background that
  // was playing.
  rows.push_back({"PlayMenuSound", "Background", true, false, kStopped});
  // The effects' gate: the menu effects switch alone; a new request restarts the one voice.
  const std::pair<const char*, const char*> effects[] = {
      {"PlayShootSound", "Shoot"},         {"PlayClashSound", "Clash"},
      {"PlayAmmoHitSound", "Ammo"},        {"PlayCoinSound", "Coin"},
      {"PlayDemonDeadSound", "DemonDead"}, {"PlayExplosionEnd", "ExplosionEnd"},
      {"PlayJumpSound", "Jump"},           {"PlayHitSound", "Hit"}};
  for (auto [op, child] : effects) {
    // The two switches are set opposite to each other, so an effect that followed the music switch
    // would fail both rows.
    rows.push_back({op, child, true, false, kPlaying});
    // With effects off a request silences the voice that is still sounding from before.
    rows.push_back({op, child, false, true, kStopped});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, Operations, ::testing::ValuesIn(operationRows()),
                         [](const auto& info) {
                           // Test names must be unique within the suite. The operation alone is
                           // not, since each has two rows, so the switches are added.
                           const OpRow& r = info.param;
                           return std::string(r.op) + (r.sfx ? "_SfxOn" : "_SfxOff") +
                                  (r.music ? "_MusicOn" : "_MusicOff");
                         });

// The bounce takes its clips in turn, never the same pitch twice in a row, and plays at the
// player's effects volume.
TEST_F(Sound, TheBounceChangesItsPitchFromOneBounceToTheNext) {
  // Five short tones at 600, 620 and so on up to 680 Hz, one file each, so that the clip's path
  // tells which pitch was chosen.
  for (int k = 0; k < 5; ++k)
    test::writeSine(root / ("jump" + std::to_string(k) + ".wav"), 0.1, 600 + 20 * k, 0.3, 0.3);
  // Set before the load, so the manager takes up the half volume while the scene starts.
  settings::current().effectsVolume = 50;
  load();
  for (int k = 0; k < 5; ++k)
    manager->jump_Clips.push_back(kh::loadClip("jump" + std::to_string(k)));
  kh::AudioSource& jump = *manager->jump_Audio.get();
  // Undoes the 50 percent to get the volume the scene gave the source: 0.5 heard means 1 in the
  // scene.
  const float sceneVolume = jump.volume / 0.5f;
  std::set<std::string> heard;
  std::string last;
  for (int k = 0; k < 16; ++k) {
    manager->PlayJumpSound();
    ASSERT_TRUE(jump.clip);
    EXPECT_NE(jump.clip->path, last) << "bounce " << k;
    last = jump.clip->path;
    heard.insert(last);
    EXPECT_EQ(jump.state(), State::Playing);
    run.frame();
  }
  // Avoiding a repeat could be done with two clips in turn; this asks that all five come up within
  // the 16 bounces.
  EXPECT_EQ(heard.size(), 5u);
  settings::current().effectsVolume = 100;
  // Carries the changed setting to the sources already in the scene. At 100 percent the scene's
  // own volume must come back exactly.
  manager->ApplyVolumes();
  EXPECT_FLOAT_EQ(jump.volume, sceneVolume);
}

// ---- The start of a run.

TEST_F(Sound, RunStartsWithTheIntroAfterHalfASecondAndTheBackgroundAfterOne) {
  load();
  kh::AudioSource& intro = source(kSlots[1]);
  kh::AudioSource& background = source(kSlots[2]);
  // The looks fall at about 0.45, 0.55, 0.95 and 1.05 s, on either side of the intro's start at
  // 0.5 s and the background's at 1 s.
  run.seconds(0.45);
  EXPECT_EQ(intro.state(), State::Scheduled);
  EXPECT_EQ(background.state(), State::Scheduled);
  run.seconds(0.1);
  EXPECT_EQ(intro.state(), State::Playing);
  run.seconds(0.4);
  EXPECT_EQ(background.state(), State::Scheduled);
  run.seconds(0.1);
  EXPECT_EQ(background.state(), State::Playing);  // both at once: they overlap
  EXPECT_EQ(intro.state(), State::Playing);
  EXPECT_NEAR(intro.time(), 0.55f, 2e-3);
  // Slots 1 and 2 are left out, being the intro and the background that should be playing.
  for (size_t i : {0u, 3u, 4u, 5u, 6u, 7u, 8u})
    EXPECT_EQ(source(kSlots[i]).state(), State::Stopped);
}

TEST_F(Sound, RunWithGameplayMusicOffStopsTheBackgroundAndNeverStartsTheIntro) {
  // A scene with the profile alone comes first, because the manager reads the switch as its own
  // scene starts.
  ASSERT_EQ(engine.loadSceneFromText("{\"objects\": [" + test::profileObject() + "]}", "p.json"),
            "");
  GameController::instance->PlayGameplayMusic = false;  // the profile outlives the next load
  // The background would play on awake: the manager's stop before the first frame wins.
  std::string manager = test::managerObject("SoundManager");
  const std::string at = "\"name\": \"Background\", \"components\": [{\"type\": \"AudioSource\"";
  // Puts the flag into the Background source's JSON. The search text must match what managerObject
  // writes, spacing included.
  manager.insert(manager.find(at) + at.size(), ", \"playOnAwake\": true");
  ASSERT_EQ(engine.loadSceneFromText(
                "{\"objects\": [" + test::profileObject() + "," + manager + "]}", "sound.json"),
            "");
  run.frame();
  // The local string hides the member of the same name, hence this->.
  this->manager = SoundManagerScript::instance.get();
  ASSERT_TRUE(this->manager);
  // Two seconds are past both delays, so a start that was still scheduled would show.
  run.seconds(2);
  for (const SourceSlot& s : kSlots) EXPECT_EQ(source(s).state(), State::Stopped) << s.child;
}

// ---- The continue offer and game over, driven by the run controller.

class Offer : public Sound {
 protected:
  void SetUp() override {
    Sound::SetUp();
    // Installed before the scene loads, so the run controller never meets another ad service. Its
    // video result arrives with the next frame.
    kh::ads::setService(std::make_unique<kh::ads::FakeAdService>());
    load(R"(, {"name": "Run", "components": [{"type": "GameplayController"}]})");
    controller = GameplayController::instance.get();
    ASSERT_TRUE(controller);
    run.seconds(1.5);  // the background has played 0.5 s
  }
  kh::AudioSource& intro() { return source(kSlots[1]); }
  kh::AudioSource& background() { return source(kSlots[2]); }

  GameplayController* controller = nullptr;
};

TEST_F(Offer, PausesTheMusicAndAFinishedVideoResumesItOneSecondLater) {
  ASSERT_EQ(background().state(), State::Playing);
  controller->AdPanel();  // a fatal hit
  // Two seconds go by so that the unchanged position of 0.5 s proves a real pause.
  run.seconds(2);
  EXPECT_EQ(background().state(), State::Paused);
  EXPECT_NEAR(background().time(), 0.5f, 2e-3);
  EXPECT_EQ(intro().state(), State::Playing);  // the offer leaves the intro alone

  controller->PlayAd();
  run.frame();  // the video's result: PlayMenuSound
  // PlayMenuSound resumes after one second: at 0.95 s the source is still waiting, and 0.1 s later
  // it has played 0.05 s on from where it was paused.
  run.seconds(0.95);
  EXPECT_EQ(background().state(), State::Scheduled);
  run.seconds(0.1);  // real time: the frozen game does not hold the music back
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_EQ(background().state(), State::Playing);
  EXPECT_NEAR(background().time(), 0.5f + 0.05f, 2e-3);  // from its place

  controller->ExitAdPanel();
  run.seconds(1);
  controller->GameOver();
  run.seconds(1);
  EXPECT_EQ(background().state(), State::Stopped);
  EXPECT_EQ(intro().state(), State::Playing);  // no run event stops the intro
}

TEST_F(Offer, AFinishedVideoWithGameplayMusicOffStopsTheMusic) {
  controller->AdPanel();
  // Switched off while the offer is open: the music is already paused, and the video's result must
  // now stop it for good.
  profile->PlayGameplayMusic = false;
  controller->PlayAd();
  run.frame();
  EXPECT_EQ(background().state(), State::Stopped);
  // Looks again after more than the one-second delay, in case a start had been scheduled all the
  // same.
  run.seconds(2);
  EXPECT_EQ(background().state(), State::Stopped);
}

TEST_F(Offer, GameOverStopsTheBackgroundAndPlaysNothing) {
  controller->AdPanel();
  controller->DeclineAd();  // "No thanks"
  // Longer than the one-second delay, so a background start scheduled by mistake would be seen.
  // The intro's slot is left out of the loop below, since game over does not stop it.
  run.seconds(1.5);
  EXPECT_EQ(background().state(), State::Stopped);
  for (size_t i : {0u, 3u, 4u, 5u, 6u, 7u, 8u})
    EXPECT_EQ(source(kSlots[i]).state(), State::Stopped);
}

// ---- Registration.

TEST_F(Sound, ASecondManagerDestroysItsOwnObjectAndTheFirstStays) {
  load("," + test::managerObject("SoundManager2"));
  // The second manager is already gone after the single frame that load() runs.
  EXPECT_EQ(engine.find("SoundManager2"), nullptr);
  EXPECT_EQ(&manager->object(), engine.find("SoundManager"));
  run.seconds(1.1);
  // The first manager's delayed start still comes through, so removing the second did not disturb
  // it.
  EXPECT_EQ(source(kSlots[2]).state(), State::Playing);

  // The next load of the scene registers that scene's manager.
  load();
  EXPECT_EQ(&manager->object(), engine.find("SoundManager"));
  // Scheduled, where the earlier background was already playing: this is the new scene's manager,
  // starting its own count.
  EXPECT_EQ(source(kSlots[2]).state(), State::Scheduled);
}

TEST_F(Sound, CallsWithoutAManagerOrWithUnsetSourcesAreSkipped) {
  ASSERT_EQ(engine.loadSceneFromText(
                "{\"objects\": [" + test::profileObject() +
                    R"(, {"name": "Bare", "components": [{"type": "SoundManagerScript"}]}]})",
                "bare.json"),
            "");
  run.frame();
  manager = SoundManagerScript::instance.get();
  ASSERT_TRUE(manager);
  for (bool on : {true, false}) {
    GameController::instance->PlayMenuSfx = on;
    GameController::instance->PlayGameplayMusic = on;
    // Goes through the whole registry, so an operation added later is tried without sources too.
    // Getting through the loop is the check.
    for (const kh::OperationInfo& op : kh::findClass("SoundManagerScript")->operations)
      op.call(*manager);
  }
  // Long enough for the starts delayed by 0.5 s and 1 s to come due with no source to play.
  run.seconds(1.1);

  // A run without a manager: the run controller's sound calls are skipped, its steps go on.
  kh::ads::setService(std::make_unique<kh::ads::FakeAdService>());
  ASSERT_EQ(engine.loadSceneFromText(
                R"({"objects": [{"name": "Run", "components": [{"type": "GameplayController"}]}]})",
                "run.json"),
            "");
  run.frame();
  // The reference empties itself when the scene that held the manager is replaced; nothing here
  // resets it.
  EXPECT_FALSE(SoundManagerScript::instance);
  GameplayController* controller = GameplayController::instance.get();
  ASSERT_TRUE(controller);
  controller->AdPanel();
  controller->PlayAd();
  run.frame();
  EXPECT_TRUE(controller->hasSeenRewardedAd);
  controller->ExitAdPanel();
  // The offer freezes the game, and leaving it must set time going again even with no manager to
  // call.
  EXPECT_EQ(engine.timeScale(), 1.0f);
  controller->GameOver();
  EXPECT_TRUE(controller->isOver());
}

// ---- The two small players.

TEST_F(Sound, VolumeControlKeepsItsSourceSilentUntilSetVolume) {
  ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "music", "loop": true, "playOnAwake": true},
      {"type": "VolumeControlScript"}]}]})",
                                     "volume.json"),
            "");
  kh::Object* speaker = engine.find("Speaker");
  auto* src = speaker->getComponent<kh::AudioSource>();
  // The scene's volume stands until the control's first frame sets it to 0.
  EXPECT_EQ(src->volume, 1.0f);
  run.frame();
  EXPECT_EQ(src->volume, 0.0f);
  run.seconds(1);
  EXPECT_EQ(src->volume, 0.0f);
  // Silent is not stopped: the clip goes on playing at volume 0 and would be heard from its
  // current place.
  EXPECT_EQ(src->state(), State::Playing);
  speaker->getComponent<VolumeControlScript>()->SetVolume(0.5f);
  EXPECT_EQ(src->volume, 0.0f);  // the source follows at the next frame
  run.frame();
  EXPECT_EQ(src->volume, 0.5f);
  src->volume = 1;  // the control's value wins every frame
  run.frame();
  EXPECT_EQ(src->volume, 0.5f);
}

TEST_F(Sound, ASliderDrivesTheVolumeThroughItsChangeEvent) {
  ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
      {"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "music", "loop": true, "playOnAwake": true},
        {"type": "VolumeControlScript"}]},
      {"name": "Volume", "components": [{"type": "Slider", "value": 0.75, "interactable": true,
        "onValueChanged": [{"object": "Speaker", "call": "VolumeControlScript.SetVolume"}]}]}]})",
                                     "volume.json"),
            "");
  auto* src = engine.find("Speaker")->getComponent<kh::AudioSource>();
  auto* slider = engine.find("Volume")->getComponent<kh::Slider>();
  run.frame();
  // No one has moved the slider yet, so its starting value must reach the control in time for the
  // first frame.
  EXPECT_EQ(src->volume, 0.75f);  // the starting value, from the first frame
  slider->setValue(0.25f);
  run.frame();
  EXPECT_EQ(src->volume, 0.25f);
  slider->setValue(7);  // clamped, as the slider shows it
  run.frame();
  EXPECT_EQ(src->volume, 1.0f);

  // A value-taking operation bound to a button is a scene error naming it.
  std::string error = engine.loadSceneFromText(R"({"objects": [
      {"name": "Speaker", "components": [{"type": "VolumeControlScript"}]},
      {"name": "B", "components": [{"type": "Button",
        "onClick": [{"object": "Speaker", "call": "VolumeControlScript.SetVolume"}]}]}]})",
                                               "bad.json");
  // A load returns empty text on success, so the message is the return value itself.
  EXPECT_NE(error.find("takes a value"), std::string::npos) << error;
}

TEST_F(Sound, AudioGamePlayStartsTimeAndItsSourceAfterOneSecondWhateverTheSwitches) {
  ASSERT_EQ(engine.loadSceneFromText("{\"objects\": [" + test::profileObject() + "]}", "p.json"),
            "");
  GameController::instance->PlayGameplayMusic = false;
  GameController::instance->PlayMenuSfx = false;
  // Time is frozen before the load, so the scale of 1 found right after it, before any frame, must
  // come from the starter waking.
  engine.setTimeScale(0);
  ASSERT_EQ(engine.loadSceneFromText(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "music"},
                                       {"type": "AudioGamePlay"}]},
      {"name": "Music2", "components": [{"type": "AudioSource", "clip": "music"},
                                        {"type": "AudioGamePlay"}]}]})",
                                     "starter.json"),
            "");
  EXPECT_EQ(engine.timeScale(), 1.0f);
  kh::Object* first = engine.find("Music");
  kh::Object* second = engine.find("Music2");
  ASSERT_TRUE(first && second);
  // The first of the two holds the shared reference, yet both start their own source after the
  // one-second delay.
  EXPECT_EQ(AudioGamePlay::instance.get(), first->getComponent<AudioGamePlay>());
  run.frame();
  run.seconds(0.95);
  EXPECT_EQ(engine.find("Music2"), second);  // a later one is neither registered nor destroyed
  for (kh::Object* o : {first, second})
    EXPECT_EQ(o->getComponent<kh::AudioSource>()->state(), State::Scheduled);
  run.seconds(0.1);
  for (kh::Object* o : {first, second})
    EXPECT_EQ(o->getComponent<kh::AudioSource>()->state(), State::Playing);
}

// ---- The shipped gameplay scene.

TEST(ShippedSound, TheGameplaySceneHasTheManagerWithItsSourcesAndLoopingMusic) {
  // Declared outside the inner block, so the folder is still there while the engine shuts down and
  // may save.
  test::ScratchFolder data("shipped-sound");  // the scene's profile saves go here
  kh::setPersistentDataPath(data.path);
  kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);  // with the generated sounds
  // Clips cached under another asset root must not answer for the ones in this build.
  kh::clearResourceCache();
  kh::setLogSink([](std::string_view) {});
  {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    SoundManagerScript* manager = SoundManagerScript::instance.get();
    ASSERT_TRUE(manager);
    for (const SourceSlot& s : kSlots) {
      kh::AudioSource* source = (manager->*s.member).get();
      ASSERT_TRUE(source) << s.field;
      // Told apart by the source itself and not by name: the menu music and the background loop,
      // and each effect, like the intro, plays once.
      bool music = source == manager->mainMenu_Audio.get() ||
                   source == manager->gameplay_background_Audio.get();
      EXPECT_EQ(source->loop, music) << s.field;
      EXPECT_FALSE(source->playOnAwake) << s.field;
    }
    ASSERT_EQ(manager->jump_Clips.size(), 5u);
    for (const kh::ClipRef& clip : manager->jump_Clips) EXPECT_TRUE(clip);
  }
  // These settings belong to the process, so they are put back for later tests, after the block
  // above has destroyed the engine that used them.
  kh::setLogSink({});
  kh::setAssetRoot("assets");
  kh::clearResourceCache();
}

}  // namespace
