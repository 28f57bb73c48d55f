#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../DiskAudio.h"
#include "../Scratch.h"
#include "../Wav.h"
#include "platform/Audio.h"
#include "platform/Services.h"
#include "platform/audio/MixerDevice.h"
#include "platform/headless/Headless.h"

namespace {

namespace fs = std::filesystem;
using State = kh::AudioSource::State;

// A scratch asset folder with a one-second clip "tone".
class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::scratchFolder("audio");
    fs::create_directories(root);
    test::writeTone(root / "tone.wav", 1.0);
    kh::setAssetRoot(root);
    clip = kh::loadClip("tone");
    ASSERT_NE(clip, nullptr);
    ASSERT_NEAR(clip->length, 1.0f, 1e-4);
    source = engine.createObject("speaker")->addComponent<kh::AudioSource>();
    source->clip = clip;
  }
  void TearDown() override {
    kh::setAssetRoot("assets");
    test::removeFolder(root);
  }

  fs::path root;
  kh::ClipRef clip;
  kh::Engine engine;
  kh::HeadlessRunner run{engine, 1.0 / 60.0};
  kh::AudioSource* source = nullptr;
};

// One step of a scripted case: an action, then seconds of frames, then the expected state.
struct Step {
  const char* action;  // play, pause, stop, delay, oneshot, loop, noclip, frozen, none
  float arg;
  double run;
  State state;
  float time;
  int oneShots;
};

struct Script {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

class AudioStates : public Audio, public ::testing::WithParamInterface<Script> {};

TEST_P(AudioStates, FollowTheScript) {
  int n = 0;
  for (const Step& s : GetParam().steps) {
    std::string a = s.action;
    if (a == "play") source->play();
    if (a == "pause") source->pause();
    if (a == "stop") source->stop();
    if (a == "delay") source->playDelayed(s.arg);
    if (a == "oneshot") source->playOneShot(clip);
    if (a == "loop") source->loop = true;
    if (a == "noclip") source->clip = nullptr;
    if (a == "frozen") engine.setTimeScale(0);
    run.seconds(s.run);
    SCOPED_TRACE("step " + std::to_string(++n) + " (" + a + ")");
    EXPECT_EQ(source->state(), s.state);
    EXPECT_NEAR(source->time(), s.time, 1e-3);
    EXPECT_EQ(source->oneShotsPlaying(), s.oneShots);
    EXPECT_EQ(source->isPlaying(), s.state == State::Playing);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AudioStates,
    ::testing::Values(
        Script{"PlayRestarts",
               {{"play", 0, 0.5, State::Playing, 0.5f, 0},
                {"play", 0, 0, State::Playing, 0, 0},
                {"none", 0, 0.25, State::Playing, 0.25f, 0}}},
        Script{"PauseKeepsThePlaceAndPlayResumes",
               {{"play", 0, 0.4, State::Playing, 0.4f, 0},
                {"pause", 0, 1.0, State::Paused, 0.4f, 0},
                {"play", 0, 0.2, State::Playing, 0.6f, 0}}},
        Script{"StopGoesBackToTheStart",
               {{"play", 0, 0.3, State::Playing, 0.3f, 0},
                {"stop", 0, 0.5, State::Stopped, 0, 0},
                {"play", 0, 0.1, State::Playing, 0.1f, 0}}},
        Script{"ClipEndsAfterItsLength",
               {{"play", 0, 0.9, State::Playing, 0.9f, 0}, {"none", 0, 0.2, State::Stopped, 0, 0}}},
        Script{"LoopWrapsAround",
               {{"loop", 0, 0, State::Stopped, 0, 0}, {"play", 0, 2.25, State::Playing, 0.25f, 0}}},
        Script{"DelayCountsRealTimeWhileFrozen",
               {{"frozen", 0, 0, State::Stopped, 0, 0},
                {"delay", 0.5f, 0.45, State::Scheduled, 0, 0},
                {"none", 0, 0.1, State::Playing, 0.05f, 0}}},
        Script{"DelayedPlayOfAPausedClipResumesItsPlace",
               {{"play", 0, 0.3, State::Playing, 0.3f, 0},
                {"pause", 0, 0, State::Paused, 0.3f, 0},
                {"delay", 0.5f, 0.4, State::Scheduled, 0.3f, 0},
                {"none", 0, 0.2, State::Playing, 0.4f, 0}}},
        Script{"OneShotsOverlapAndEndByThemselves",
               {{"play", 0, 0.5, State::Playing, 0.5f, 0},
                {"oneshot", 0, 0.25, State::Playing, 0.75f, 1},
                {"oneshot", 0, 0.5, State::Stopped, 0, 2},
                {"pause", 0, 1.0, State::Paused, 0, 2},  // the copies wait too
                {"play", 0, 0.3, State::Playing, 0.3f, 1},
                {"none", 0, 0.5, State::Playing, 0.8f, 0}}},
        Script{"PausedCopiesWaitForTheDelayedResume",
               {{"play", 0, 0.3, State::Playing, 0.3f, 0},
                {"oneshot", 0, 0.2, State::Playing, 0.5f, 1},
                {"pause", 0, 0, State::Paused, 0.5f, 1},
                {"delay", 0.5f, 0.4, State::Scheduled, 0.5f, 1},
                {"none", 0, 0.2, State::Playing, 0.6f, 1},
                {"none", 0, 0.3, State::Playing, 0.9f, 1},  // the copy is 0.6 s in
                {"none", 0, 0.5, State::Stopped, 0, 0}}},
        Script{"NoClipDoesNothing",
               {{"noclip", 0, 0, State::Stopped, 0, 0},
                {"play", 0, 0.2, State::Stopped, 0, 0},
                {"delay", 0.1f, 0.2, State::Stopped, 0, 0},
                {"pause", 0, 0.2, State::Stopped, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Audio, NoClipOneShotDoesNothing) {
  source->playOneShot(nullptr);
  EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_F(Audio, PlayOnAwakeStartsAtCreationAndWhenReactivated) {
  std::string error = engine.loadSceneFromText(R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "tone", "loop": true,
                                      "playOnAwake": true}]},
    {"name": "Later", "active": false, "components": [
      {"type": "AudioSource", "clip": "tone", "playOnAwake": true}]}]})",
                                               "sound.json");
  ASSERT_EQ(error, "");
  auto* music = engine.find("Music")->getComponent<kh::AudioSource>();
  run.frame();
  EXPECT_EQ(music->state(), State::Playing);
  EXPECT_EQ(music->time(), 0.0f);  // its time counts from the next frame
  run.seconds(0.5);
  EXPECT_NEAR(music->time(), 0.5f, 1e-3);

  // Deactivating an object silences its sources; activation plays an awake source anew.
  music->object().setActive(false);
  run.frame();
  EXPECT_EQ(music->state(), State::Stopped);
  music->object().setActive(true);
  run.frame();
  EXPECT_EQ(music->state(), State::Playing);
  EXPECT_EQ(music->time(), 0.0f);

  kh::Object* later = engine.rootObjects().back();
  auto* waiting = later->getComponent<kh::AudioSource>();
  run.seconds(0.5);
  EXPECT_EQ(waiting->state(), State::Stopped);
  later->setActive(true);
  run.frame();
  EXPECT_EQ(waiting->state(), State::Playing);
}

// Records what the system asks of a device.
class RecordingDevice : public kh::AudioDevice {
 public:
  explicit RecordingDevice(std::vector<std::string>& log) : log_(log) {}
  int play(const kh::ClipAsset& clip, float volume, bool loop) override {
    log_.push_back("play " + clip.path + " " + std::to_string(int(volume * 100)) +
                   (loop ? " loop" : "") + " -> " + std::to_string(next_));
    return next_++;
  }
  void stop(int v) override { log_.push_back("stop " + std::to_string(v)); }
  void release(int v) override { log_.push_back("release " + std::to_string(v)); }
  void pause(int v) override { log_.push_back("pause " + std::to_string(v)); }
  void resume(int v) override { log_.push_back("resume " + std::to_string(v)); }
  void setVolume(int v, float volume) override {
    log_.push_back("volume " + std::to_string(v) + " " + std::to_string(int(volume * 100)));
  }

 private:
  std::vector<std::string>& log_;
  int next_ = 0;
};

TEST_F(Audio, DrivesTheDeviceVoiceByVoice) {
  std::vector<std::string> calls;
  engine.audio().setDevice(std::make_unique<RecordingDevice>(calls));
  source->playDelayed(0.5f);
  run.seconds(0.4);
  EXPECT_TRUE(calls.empty());  // the delay is counted by the system, then the voice starts
  run.seconds(0.2);
  source->playOneShot(clip, 0.5f);
  source->pause();
  source->volume = 0.5f;
  run.frame();
  source->play();
  run.seconds(2);  // both run out: the device may play out what it still holds
  std::vector<std::string> expected = {
      "play tone 100 -> 0", "play tone 50 -> 1", "pause 0",  "pause 1",   "volume 0 50",
      "volume 1 25",        "resume 1",          "resume 0", "release 0", "release 1"};
  EXPECT_EQ(calls, expected);

  calls.clear();
  source->play();
  engine.destroy(source->object());
  run.frame();  // a destroyed source ends its voice
  EXPECT_EQ(calls, (std::vector<std::string>{"play tone 50 -> 2", "stop 2"}));
}

// ---- The SDL2_mixer device, on SDL's disk driver: it writes the mix (16-bit stereo 44.1 kHz)
// to a file in real time.

// Runs frames with the real time that passes, for this many seconds.
void runRealTime(kh::Engine& engine, double seconds) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now(), last = start;
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto now = Clock::now();
    engine.runFrame(std::chrono::duration<double>(now - last).count());
    last = now;
  }
}

struct Segment {
  size_t begin, end;  // frames
  int peakAtBegin = 0, peakAtEnd = 0;
};

// Stretches of sound in the left channel (zero-crossing samples do not split a stretch).
std::vector<Segment> soundingStretches(const std::string& bytes) {
  const size_t frames = bytes.size() / 4;
  const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data());
  std::vector<Segment> out;
  for (size_t i = 0; i < frames; ++i) {
    if (pcm[2 * i] == 0) continue;
    if (out.empty() || i - out.back().end > 64)
      out.push_back({i, i + 1});
    else
      out.back().end = i + 1;
  }
  constexpr size_t kTen = 441;  // 10 ms
  for (Segment& s : out)
    for (size_t k = 0; k < kTen && s.begin + k < s.end; ++k) {
      s.peakAtBegin = std::max(s.peakAtBegin, std::abs(int(pcm[2 * (s.begin + k)])));
      s.peakAtEnd = std::max(s.peakAtEnd, std::abs(int(pcm[2 * (s.end - 1 - k)])));
    }
  return out;
}

TEST_F(Audio, MixerSoundsOnlyWhileTheClipPlaysAndPauseKeepsItsPlace) {
  test::writeTone(root / "ramp.wav", 0.4, 0.2, 0.8);  // gets louder: a place has a loudness
  kh::ClipRef ramp = kh::loadClip("ramp");
  ASSERT_NE(ramp, nullptr);
  fs::path mix = root / "mix.raw";
  auto device = test::diskMixerDevice(mix);
  ASSERT_NE(device, nullptr);
  engine.audio().setDevice(std::move(device));
  source->clip = ramp;

  runRealTime(engine, 0.25);
  source->play();
  runRealTime(engine, 0.15);
  source->pause();
  runRealTime(engine, 0.3);
  EXPECT_EQ(source->state(), State::Paused);
  source->play();
  runRealTime(engine, 0.45);  // 0.25 s of the clip were left
  EXPECT_EQ(source->state(), State::Stopped);
  runRealTime(engine, 0.1);
  engine.audio().setDevice(nullptr);  // closes the device and its file

  std::string bytes;
  ASSERT_TRUE(kh::readFile(mix, bytes));
  std::vector<Segment> parts = soundingStretches(bytes);
  ASSERT_EQ(parts.size(), 2u) << "expected the clip in two parts around the pause";
  constexpr double kRate = 44100;
  EXPECT_GT(parts[0].begin / kRate, 0.1);                     // silent before the play
  EXPECT_GT((parts[1].begin - parts[0].end) / kRate, 0.15);   // silent while paused
  EXPECT_GT((bytes.size() / 4 - parts[1].end) / kRate, 0.1);  // silent once the clip ended
  // Every sample of the clip sounds once: a restart after the pause would add 0.15 s.
  EXPECT_NEAR((parts[0].end - parts[0].begin) + (parts[1].end - parts[1].begin), 0.4 * kRate, 50);
  // The second part goes on as loud as the first stopped; a restart would be half as loud.
  EXPECT_NEAR(double(parts[1].peakAtBegin) / parts[0].peakAtEnd, 1.0, 0.1);
}

TEST_F(Audio, WithoutASoundDeviceTheGameRunsSilently) {
  std::vector<std::string> logged;
  kh::setLogSink([&](std::string_view l) { logged.emplace_back(l); });
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(kh::createMixerDevice(), nullptr);
  EXPECT_EQ(kh::createMixerDevice(), nullptr);
  ::unsetenv("SDL_AUDIODRIVER");
  kh::setLogSink({});
  ASSERT_EQ(logged.size(), 1u);  // once, however often it is tried
  EXPECT_EQ(logged[0].rfind("Audio: no sound device (", 0), 0u) << logged[0];
  EXPECT_NE(logged[0].find("); running silently"), std::string::npos) << logged[0];

  source->play();  // the states go on as without a device
  run.seconds(0.5);
  EXPECT_EQ(source->state(), State::Playing);
  EXPECT_NEAR(source->time(), 0.5f, 1e-3);
}

}  // namespace
