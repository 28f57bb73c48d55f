// The synthesised sounds: short effects, and two short music loops that repeat seamlessly (each
// note fades to silence before the loop's end), played where the rendered themes are missing.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "Assets.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = float(kSampleRate);

enum class Wave { Sine, Square, Saw, Triangle };

// A deterministic noise source in -1..1.
struct Noise {
  uint32_t state = 0x9e3779b9u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / 2147483648.0f - 1.0f;
  }
};

float wave(Wave w, float phase) {  // phase in turns
  float t = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * kPi * t);
    case Wave::Square:
      return t < 0.5f ? 0.6f : -0.6f;
    case Wave::Saw:
      return 2 * t - 1;
    default:
      return 1 - 4 * std::abs(t - 0.5f);
  }
}

float midi(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

struct Track {
  std::vector<float> s;
  explicit Track(float seconds) : s(size_t(seconds * kRate)) {}
  explicit Track(size_t samples) : s(samples) {}

  // A tone from start for dur seconds, gliding from f0 to f1, with a short attack and a decay
  // (decay 0: held, then released over the last tenth); it always ends at silence.
  void tone(float start, float dur, float f0, float f1, Wave w, float amp, float decay = 0) {
    size_t a = size_t(start * kRate), n = size_t(dur * kRate);
    float phase = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      float t = float(i) / kRate, u = float(i) / float(n);
      float env = std::min(1.0f, t / 0.004f) * (decay > 0 ? std::exp(-decay * t) : 1.0f);
      env *= std::min(1.0f, (1 - u) / 0.1f);
      phase += (f0 + (f1 - f0) * u) / kRate;
      s[a + i] += amp * env * wave(w, phase);
    }
  }
  // Noise through a one-pole low-pass whose cutoff glides from c0 to c1 (0..1 of the band).
  void noise(float start, float dur, float amp, float decay, float c0, float c1, uint32_t seed) {
    Noise rng{seed};
    size_t a = size_t(start * kRate), n = size_t(dur * kRate);
    float y = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      float t = float(i) / kRate, u = float(i) / float(n);
      y += (c0 + (c1 - c0) * u) * (rng.next() - y);
      float env = std::exp(-decay * t) * std::min(1.0f, (1 - u) / 0.1f);
      s[a + i] += amp * env * y;
    }
  }
  // The samples scaled to a peak level (a fraction of full scale). Effects peak at 70 % and
  // music at 50 %, so that the music and an effect or two stay under full scale in the mix.
  std::vector<int16_t> pcm(float level = 0.7f) const {
    float peak = 1e-6f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
      out[i] = int16_t(std::lround(s[i] / peak * level * 32767));
    return out;
  }
};

std::vector<int16_t> shoot() {
  Track t(0.16f);
  t.tone(0, 0.16f, 1200, 400, Wave::Square, 0.6f, 18);
  t.noise(0, 0.05f, 0.3f, 60, 0.6f, 0.3f, 1);
  return t.pcm();
}

std::vector<int16_t> clash() {
  Track t(0.3f);
  t.noise(0, 0.3f, 0.8f, 25, 0.9f, 0.7f, 2);
  t.tone(0, 0.3f, 2400, 2350, Wave::Sine, 0.4f, 12);
  t.tone(0, 0.3f, 3150, 3100, Wave::Sine, 0.3f, 14);
  return t.pcm();
}

std::vector<int16_t> coin() {
  Track t(0.3f);
  t.tone(0, 0.08f, 988, 988, Wave::Square, 0.5f);
  t.tone(0.08f, 0.22f, 1319, 1319, Wave::Square, 0.5f, 10);
  return t.pcm();
}

std::vector<int16_t> demonDeath() {
  Track t(0.55f);
  t.tone(0, 0.55f, 320, 55, Wave::Saw, 0.6f, 4);
  t.noise(0, 0.4f, 0.4f, 8, 0.2f, 0.05f, 3);
  return t.pcm();
}

std::vector<int16_t> explosion() {
  Track t(0.9f);
  t.noise(0, 0.9f, 1.0f, 4, 0.5f, 0.03f, 4);
  t.tone(0, 0.4f, 90, 40, Wave::Sine, 0.7f, 6);
  return t.pcm();
}

std::vector<int16_t> ammo() {
  Track t(0.33f);
  const int notes[] = {72, 76, 79};
  for (int k = 0; k < 3; ++k)
    t.tone(0.1f * float(k), 0.12f, midi(notes[k]), midi(notes[k]), Wave::Triangle, 0.6f, 8);
  return t.pcm();
}

std::vector<int16_t> button() {
  Track t(0.07f);
  t.tone(0, 0.07f, 1400, 1300, Wave::Sine, 0.7f, 45);
  t.noise(0, 0.01f, 0.4f, 200, 0.8f, 0.8f, 5);
  return t.pcm();
}

// A bright rising arpeggio with a shimmer on top.
std::vector<int16_t> levelUp() {
  Track t(0.9f);
  const int notes[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    float start = 0.08f * float(k), dur = 0.9f - start;
    t.tone(start, dur, midi(notes[k]), midi(notes[k]), Wave::Triangle, 0.5f, k == 3 ? 3 : 7);
    t.tone(start, dur, 2 * midi(notes[k]), 2 * midi(notes[k]), Wave::Sine, 0.12f, 9);
  }
  t.noise(0.3f, 0.5f, 0.08f, 6, 0.9f, 0.9f, 21);
  return t.pcm();
}

// Two quick high notes and a little metallic ring: coins changing hands.
std::vector<int16_t> purchase() {
  Track t(0.45f);
  t.tone(0, 0.07f, midi(83), midi(83), Wave::Square, 0.4f);
  t.tone(0.07f, 0.38f, midi(88), midi(88), Wave::Square, 0.4f, 9);
  t.tone(0.07f, 0.38f, 3520, 3500, Wave::Sine, 0.15f, 12);
  t.noise(0.07f, 0.12f, 0.2f, 40, 0.95f, 0.9f, 22);
  return t.pcm();
}

// A low double buzz, falling: not enough to pay.
std::vector<int16_t> purchaseRefused() {
  Track t(0.36f);
  t.tone(0, 0.15f, 233, 220, Wave::Square, 0.5f, 4);
  t.tone(0.18f, 0.18f, 208, 185, Wave::Square, 0.5f, 4);
  return t.pcm(0.45f);  // a square wave is loud for its peak
}

// A dark swell: a low rumble and a growl rising out of it, then falling away.
std::vector<int16_t> demonSummon() {
  Track t(1.0f);
  t.noise(0, 1.0f, 0.6f, 2.5f, 0.02f, 0.12f, 23);
  t.tone(0, 0.55f, 70, 150, Wave::Saw, 0.4f, 1);
  t.tone(0.45f, 0.55f, 150, 60, Wave::Saw, 0.4f, 4);
  t.tone(0, 1.0f, 47, 40, Wave::Sine, 0.5f, 2);
  return t.pcm();
}

// The bounce: a light, short upward flick (a soft sine chirp over a breath of noise), quiet
// since it sounds dozens of times a minute. Five pitches a few per cent apart, so that a run of
// bounces never drones.
std::vector<int16_t> jump(float pitch) {
  Track t(0.11f);
  t.tone(0, 0.11f, 360 * pitch, 720 * pitch, Wave::Sine, 0.6f, 26);
  t.tone(0, 0.06f, 720 * pitch, 1080 * pitch, Wave::Triangle, 0.15f, 50);
  t.noise(0, 0.05f, 0.12f, 80, 0.5f, 0.2f, 24);
  return t.pcm(0.35f);
}
constexpr float kJumpPitches[] = {0.94f, 0.97f, 1.0f, 1.03f, 1.06f};

// The fatal hit: a hard crack over a deep falling thud, ringing out for most of a second so it
// fills the moment the music stops.
std::vector<int16_t> hit() {
  Track t(0.8f);
  t.noise(0, 0.12f, 0.9f, 30, 0.95f, 0.4f, 25);
  t.tone(0, 0.7f, 150, 38, Wave::Sine, 0.9f, 5);
  t.tone(0, 0.3f, 300, 90, Wave::Saw, 0.25f, 9);
  t.tone(0.02f, 0.78f, 587, 560, Wave::Sine, 0.12f, 4);
  return t.pcm();
}

std::vector<int16_t> intro() {
  Track t(1.6f);
  const int notes[] = {60, 64, 67, 72};
  for (int k = 0; k < 4; ++k) {
    float start = 0.18f * float(k), dur = k == 3 ? 1.6f - start : 0.2f;
    t.tone(start, dur, midi(notes[k]), midi(notes[k]), Wave::Sine, 0.5f, k == 3 ? 2.5f : 6);
    t.tone(start, dur, 2 * midi(notes[k]), 2 * midi(notes[k]), Wave::Sine, 0.15f, 8);
  }
  return t.pcm();
}

// 8 beats at 120 a minute: kick, off-beat hats, a bass line and a pentatonic lead.
std::vector<int16_t> musicGameplay() {
  const float beat = 0.5f;
  Track t(size_t(8 * beat * kRate));
  for (int b = 0; b < 8; ++b) {
    float at = float(b) * beat;
    t.tone(at, 0.14f, 130, 45, Wave::Sine, 0.9f, 14);
    t.noise(at + beat / 2, 0.04f, 0.25f, 70, 0.9f, 0.9f, uint32_t(10 + b));
  }
  const int bass[] = {45, 45, 41, 41, 43, 43, 40, 40};
  for (int b = 0; b < 8; ++b)
    for (int h = 0; h < 2; ++h)
      t.tone(float(b) * beat + float(h) * beat / 2, beat / 2, midi(bass[b]), midi(bass[b]),
             Wave::Saw, 0.35f, 5);
  const int lead[] = {69, 72, 74, 76, 74, 72, 69, 67, 65, 69, 72, 74, 76, 79, 76, 74};
  for (int k = 0; k < 16; ++k)
    t.tone(float(k) * beat / 2, beat / 2, midi(lead[k]), midi(lead[k]), Wave::Triangle, 0.3f, 4);
  return t.pcm(0.5f);
}

// 8 beats at 90 a minute: two soft chords and a plucked arpeggio over them.
std::vector<int16_t> musicMenu() {
  const float beat = 60.0f / 90.0f;
  Track t(size_t(8 * beat * kRate));
  const int chords[2][3] = {{57, 60, 64}, {53, 57, 60}};
  for (int c = 0; c < 2; ++c)
    for (int n : chords[c])
      t.tone(float(c) * 4 * beat, 4 * beat, midi(n), midi(n), Wave::Sine, 0.2f);
  for (int k = 0; k < 16; ++k) {
    int n = chords[k / 8][k % 3] + 12;
    t.tone(float(k) * beat / 2, beat / 2, midi(n), midi(n), Wave::Triangle, 0.25f, 7);
  }
  return t.pcm(0.5f);
}

}  // namespace

void addSounds(std::vector<Sound>& out) {
  out.push_back({"Sounds/shoot", shoot()});
  out.push_back({"Sounds/clash", clash()});
  out.push_back({"Sounds/coin", coin()});
  out.push_back({"Sounds/demonDeath", demonDeath()});
  out.push_back({"Sounds/explosion", explosion()});
  out.push_back({"Sounds/demonSummon", demonSummon()});
  out.push_back({"Sounds/ammo", ammo()});
  out.push_back({"Sounds/button", button()});
  out.push_back({"Sounds/levelUp", levelUp()});
  for (size_t k = 0; k < std::size(kJumpPitches); ++k)
    out.push_back({"Sounds/jump" + std::to_string(k), jump(kJumpPitches[k])});
  out.push_back({"Sounds/hit", hit()});
  out.push_back({"Sounds/purchase", purchase()});
  out.push_back({"Sounds/purchaseRefused", purchaseRefused()});
  out.push_back({"Sounds/intro", intro()});
  out.push_back({"Sounds/music_gameplay", musicGameplay()});
  out.push_back({"Sounds/music_menu", musicMenu()});
}

}  // namespace assetgen
