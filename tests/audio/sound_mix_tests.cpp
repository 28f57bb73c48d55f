// The manager on the desktop sound device, through SDL's disk driver, which writes the mix
// (16-bit stereo 44.1 kHz) to a file in real time.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "../DiskAudio.h"
#include "SoundScene.h"
#include "platform/Input.h"
#include "run/StartPrompt.h"
#include "audio/SoundManagerScript.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/audio/MixerDevice.h"

namespace {

constexpr double kRate = 44100;
constexpr size_t kWindow = 441;  // 10 ms: whole periods of 400 Hz (shoot) and 1000 Hz (coin)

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

// The amplitude (fraction of full scale) of one frequency in each 10 ms of the left channel.
std::vector<double> amplitudes(const std::string& bytes, double hz) {
  const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data());
  const size_t frames = bytes.size() / 4;
  std::vector<double> out;
  for (size_t w = 0; w + kWindow <= frames; w += kWindow) {
    std::complex<double> sum;
    for (size_t i = 0; i < kWindow; ++i)
      sum += double(pcm[2 * (w + i)]) *
             std::polar(1.0, -2 * std::numbers::pi * hz * double(i) / kRate);
    out.push_back(2 * std::abs(sum) / double(kWindow) / 32767);
  }
  return out;
}

class SoundMix : public test::SoundFolder {};

TEST_F(SoundMix, ACoinOverlapsAShootAndASecondShootRestartsTheFirst) {
  test::writeSine(root / "shoot.wav", 0.5, 400, 0.2, 0.6);  // louder towards its end
  test::writeSine(root / "coin.wav", 0.2, 1000, 0.3, 0.3);
  kh::Engine engine;
  std::string scene = "{\"objects\": [" + test::profileObject() + "," +
                      test::managerObject("SoundManager", {{"Shoot", "shoot"}, {"Coin", "coin"}}) +
                      "]}";
  ASSERT_EQ(engine.loadSceneFromText(scene, "sound.json"), "");
  GameController::instance->PlayGameplayMusic = false;  // the effects alone in the mix
  std::filesystem::path mix = root / "mix.raw";
  auto device = test::diskMixerDevice(mix);
  ASSERT_NE(device, nullptr);
  engine.audio().setDevice(std::move(device));
  SoundManagerScript* manager = SoundManagerScript::instance.get();
  ASSERT_TRUE(manager);

  runRealTime(engine, 0.2);
  const auto firstShoot = std::chrono::steady_clock::now();
  manager->PlayShootSound();
  runRealTime(engine, 0.2);
  manager->PlayCoinSound();
  runRealTime(engine, 0.1);
  // 0.3 s into the first (more on a busy machine: the gap is measured): it starts over, quiet
  // again.
  const double gap =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - firstShoot).count();
  manager->PlayShootSound();
  runRealTime(engine, 0.7);
  engine.audio().setDevice(nullptr);  // closes the device and its file

  std::string bytes;
  ASSERT_TRUE(kh::readFile(mix, bytes));
  std::vector<double> shoot = amplitudes(bytes, 400), coin = amplitudes(bytes, 1000);
  constexpr double kHeard = 0.05;
  // The windows in which each effect sounds.
  std::vector<size_t> shootAt, coinAt;
  for (size_t w = 0; w < shoot.size(); ++w) {
    if (shoot[w] > kHeard) shootAt.push_back(w);
    if (coin[w] > kHeard) coinAt.push_back(w);
  }
  ASSERT_FALSE(shootAt.empty());
  ASSERT_FALSE(coinAt.empty());

  // The coin sounds 0.2 s, all of it inside the shoot sound and mixed with it.
  EXPECT_NEAR(double(coinAt.size()), 20, 3);
  size_t both = 0;
  for (size_t w : coinAt) both += shoot[w] > kHeard;
  EXPECT_GE(both, coinAt.size() - 2);

  // The shoot sounds without a gap from the first request to the end of the second: the gap
  // between the requests (0.3 s) of the first, then the whole clip (0.5 s) once more.
  const double gapWindows = gap * kRate / double(kWindow);
  const size_t first = shootAt.front(), last = shootAt.back();
  EXPECT_EQ(last - first + 1, shootAt.size()) << "a gap in the shoot sound";
  size_t drop = first + 1;  // where the loudness falls back
  while (drop < last && shoot[drop] > 0.8 * shoot[drop - 1]) ++drop;
  EXPECT_NEAR(double(drop - first), gapWindows, 4) << "no restart 0.3 s into the first shoot";
  EXPECT_NEAR(double(last - drop + 1), 50, 3) << "the second shoot is not the whole clip";
  // Either side of the restart the mix is the clip alone, rising from its start: one voice.
  auto ramp = [](size_t k) { return 0.2 + 0.4 * (double(k) + 0.5) / 50; };
  for (size_t w = first + 1; w + 1 < drop; ++w)
    EXPECT_NEAR(shoot[w], ramp(w - first), 0.06) << "window " << w;
  for (size_t w = drop + 1; w < last; ++w)
    EXPECT_NEAR(shoot[w], ramp(w - drop), 0.06) << "window " << w;
}

// The shipped run on the disk driver, its other sources silenced: each tap, the one that starts
// the run included, is heard as one short bounce, as far after the last as the taps were apart.
TEST(ShippedMix, EveryBounceIsHeard) {
  test::ScratchFolder data("shipped-mix");
  kh::setPersistentDataPath(data.path);
  kh::setAssetRoot(KAGEHOP_BUILD_ASSETS);  // with the generated sounds
  kh::clearResourceCache();
  kh::setLogSink([](std::string_view) {});
  const std::filesystem::path mix = data.path / "mix.raw";
  std::vector<double> tapAt;  // seconds since the device opened
  {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    SoundManagerScript* manager = SoundManagerScript::instance.get();
    ASSERT_TRUE(manager && manager->jump_Audio.get());
    for (const test::SourceSlot& slot : test::kSlots)
      if (kh::AudioSource* source = (manager->*slot.member).get();
          source && source != manager->jump_Audio.get())
        source->volume = 0;
    auto device = test::diskMixerDevice(mix);
    ASSERT_NE(device, nullptr);
    engine.audio().setDevice(std::move(device));
    const auto opened = std::chrono::steady_clock::now();
    runRealTime(engine, 0.3);
    const auto now = [&opened] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    };
    ASSERT_TRUE(StartPrompt::instance);
    tapAt.push_back(now());
    StartPrompt::instance->Begin();  // the tap at "Tap to start" is the first bounce
    runRealTime(engine, 0.3);
    for (int k = 0; k < 4; ++k) {
      tapAt.push_back(now());
      engine.input().buttonEvent("Jump", true);
      engine.runFrame(0.005);
      engine.input().buttonEvent("Jump", false);
      runRealTime(engine, 0.35);
    }
    engine.audio().setDevice(nullptr);  // closes the device and its file
  }
  kh::setLogSink({});
  kh::setAssetRoot("assets");
  kh::clearResourceCache();

  std::string bytes;
  ASSERT_TRUE(kh::readFile(mix, bytes));
  // The loudness of each 10 ms of the left channel, and where the sound starts after quiet.
  const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data());
  std::vector<size_t> starts;
  bool sounding = false;
  size_t quiet = 0;
  for (size_t w = 0; (w + 1) * kWindow <= bytes.size() / 4; ++w) {
    double sum = 0;
    for (size_t i = w * kWindow; i < (w + 1) * kWindow; ++i) sum += double(pcm[2 * i]) * pcm[2 * i];
    const bool heard = std::sqrt(sum / double(kWindow)) / 32767 > 0.005;
    if (heard && !sounding) starts.push_back(w);
    quiet = heard ? 0 : quiet + 1;
    sounding = heard || (sounding && quiet < 5);
  }
  std::string heardAt;
  for (size_t w : starts) heardAt += " " + std::to_string(double(w) * double(kWindow) / kRate);
  ASSERT_EQ(starts.size(), tapAt.size())
      << "one bounce sound for each tap, nothing else; heard at (s)" << heardAt;
  for (size_t k = 1; k < starts.size(); ++k)
    EXPECT_NEAR(double(starts[k] - starts[k - 1]) * double(kWindow) / kRate,
                tapAt[k] - tapAt[k - 1], 0.06)
        << "bounce " << k;
}

}  // namespace
