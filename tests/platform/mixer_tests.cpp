// The mix's last stage and the desktop sound device's limits: however many loud sounds play at
// once, the output stays under full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "../Scratch.h"
#include "../Wav.h"
#include "platform/Audio.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/MixerDevice.h"

namespace {

// Stereo frames of a 441 Hz sine at a level (fraction of full scale, after the makeup gain).
std::vector<int16_t> sine(double level, size_t frames, double makeup) {
  std::vector<int16_t> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    double v = level / makeup * std::sin(2 * std::numbers::pi * 441.0 * double(i) / 44100.0);
    out[2 * i] = out[2 * i + 1] = int16_t(std::lround(32767 * v));
  }
  return out;
}

double peakOf(const int16_t* s, size_t n) {
  int p = 0;
  for (size_t i = 0; i < n; ++i) p = std::max(p, std::abs(int(s[i])));
  return p / 32767.0;
}

// The device on SDL's disk driver, which writes the mix to the file in real time.
std::unique_ptr<kh::MixerDevice> openOnDisk(const std::string& file) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  auto device = kh::MixerDevice::open();
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  return device;
}

TEST(Limiter, QuietPassesUpLoudStaysUnderTheCeilingThenRecovers) {
  kh::Limiter limiter(4, 0.89f, 0.08f, 44100);
  // A quiet sum comes back at the level it was mixed for.
  auto quiet = sine(0.5, 4410, 4);
  limiter.process(quiet.data(), 4410, 2);
  EXPECT_NEAR(peakOf(quiet.data(), quiet.size()), 0.5, 0.01);
  EXPECT_FLOAT_EQ(limiter.gain(), 1);
  // Three times full scale after the gain: never past the ceiling.
  auto loud = sine(3.0, 4410, 4);
  limiter.process(loud.data(), 4410, 2);
  EXPECT_LE(peakOf(loud.data(), loud.size()), 0.89 + 1e-4);
  EXPECT_GT(peakOf(loud.data(), loud.size()), 0.85);
  // Quiet again: within half a second the gain is back and the level with it.
  auto after = sine(0.5, 22050, 4);
  limiter.process(after.data(), 22050, 2);
  EXPECT_NEAR(peakOf(after.data() + 2 * 17640, 2 * 4410), 0.5, 0.02);
}

TEST(MixerDevice, ManyLoudEffectsAtOnceAreCappedAndNeverReachFullScale) {
  test::ScratchFolder scratch("mixer");
  test::writeTone(scratch.path / "loud.wav", 0.5, 0.9, 0.9);
  const std::string mix = (scratch.path / "mix.raw").string();
  auto device = openOnDisk(mix);
  ASSERT_NE(device, nullptr);
  kh::ClipAsset clip{"loud", scratch.path / "loud.wav", 0.5f};
  int music = device->play(clip, 1.0f, true);
  EXPECT_GE(music, 0);
  int started = 0;
  for (int i = 0; i < 20; ++i) started += device->play(clip, 1.0f, false) >= 0;
  EXPECT_EQ(started, kh::MixerDevice::kMaxEffects);
  // The music loops on: it is not counted among the effects.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  device.reset();  // closes the file

  std::string bytes;
  ASSERT_TRUE(kh::readFile(mix, bytes));
  ASSERT_GT(bytes.size(), 44100u);
  const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data());
  double peak = peakOf(pcm, bytes.size() / 2);
  EXPECT_LE(peak, 0.89 + 1e-3);
  EXPECT_GT(peak, 0.8);  // loud all the same
}

double rmsOf(const int16_t* s, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / double(n)) / 32767 : 0;
}

// The long music is decoded on a worker thread; its voice answers pause, resume and stop while
// it waits for the decoding as it would once it sounds.
TEST(MixerDevice, MusicDecodedLaterHonoursPauseResumeAndStop) {
  const std::filesystem::path menu = KAGEHOP_ASSET_DIR "/Sounds/music_menu.ogg";
  const std::filesystem::path run = KAGEHOP_ASSET_DIR "/Sounds/music_gameplay.ogg";
  if (!std::filesystem::exists(menu) || !std::filesystem::exists(run))
    GTEST_SKIP() << "the themes were not rendered (no fluidsynth)";
  test::ScratchFolder scratch("mixer-music");
  const std::string mix = (scratch.path / "mix.raw").string();
  auto device = openOnDisk(mix);
  ASSERT_NE(device, nullptr);
  kh::ClipAsset menuClip{"menu", menu, 64}, runClip{"run", run, 64};
  int paused = device->play(menuClip, 1.0f, true);
  int stopped = device->play(runClip, 1.0f, true);
  ASSERT_GE(paused, 0);
  ASSERT_GE(stopped, 0);
  device->pause(paused);
  device->stop(stopped);
  // Resumed once decoded: at least half a second on, longer on a busy machine.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (int i = 0; i < 300 && device->length(menuClip) < 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  device->resume(paused);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_NEAR(device->length(menuClip), 64.0f, 0.01f);
  device.reset();

  std::string bytes;
  ASSERT_TRUE(kh::readFile(mix, bytes));
  const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data());
  const size_t samples = bytes.size() / 2, at450ms = 2 * 44100 * 45 / 100;
  ASSERT_GT(samples, at450ms + 2 * 44100 / 5);
  EXPECT_LT(rmsOf(pcm, at450ms), 1e-4) << "music before it was resumed";
  EXPECT_GT(rmsOf(pcm + samples - 2 * 44100 / 5, 2 * 44100 / 5), 0.01) << "no music after it";
}

// Without a sound device (headless) a clip's length comes from its file: the Ogg music's
// from its last page, a damaged file's falls back to a second.
TEST(ClipLength, OggMusicFromItsFileAndADamagedOneFallsBack) {
  test::ScratchFolder scratch("clip-length");
  std::filesystem::create_directories(scratch.path / "Sounds");
  const std::filesystem::path menu = KAGEHOP_ASSET_DIR "/Sounds/music_menu.ogg";
  const bool rendered = std::filesystem::exists(menu);
  if (rendered) std::filesystem::copy_file(menu, scratch.path / "Sounds/theme.ogg");
  std::ofstream(scratch.path / "Sounds/damaged.ogg") << "OggS not really";
  const auto previous = kh::assetRoot();
  kh::setAssetRoot(scratch.path);
  kh::clearResourceCache();
  kh::setLogSink([](std::string_view) {});
  if (rendered) {
    auto theme = kh::loadClip("Sounds/theme");
    ASSERT_TRUE(theme);
    EXPECT_NEAR(theme->length, 64.0f, 0.01f);
  }
  auto damaged = kh::loadClip("Sounds/damaged");
  ASSERT_TRUE(damaged);
  EXPECT_FLOAT_EQ(damaged->length, 1.0f);
  kh::setLogSink({});
  kh::setAssetRoot(previous);
  kh::clearResourceCache();
}

}  // namespace
