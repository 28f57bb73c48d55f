/*
 * Runs each HUD effect as a small timer: an event arms it, and update advances it once a frame,
 * fades or scales the picture and frees it at the end. Kills come in through the static
 * demonKilled, while level-ups and coins are noticed by comparing the player's level and the run's
 * coin count with those of the frame before. The flash, the burst and the coin pop run on real
 * time and go on while the game is frozen; the pop-ups age in scaled time and freeze with it.
 */
#include "run/HudFeedback.h"

#include <algorithm>
#include <cmath>

#include "combat/AmmoText.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "profile/GameController.h"
#include "run/CameraScripts.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"

namespace {
constexpr float kFlashSeconds = 0.18f, kFlashAlpha = 0.45f;
constexpr float kBurstSeconds = 0.8f, kCoinPopSeconds = 0.2f;

// Without a profile the sound counts as switched on.
bool effectsOn() {
  const GameController* p = GameController::instance.get();
  return !p || p->PlayMenuSfx;
}

void setScale(kh::Object& o, float s) { o.transform().setLocalScale({s, s, 1}); }
}  // namespace

void HudFeedback::start() {
  // live_ runs parallel to popups, so one index serves both; each slot starts free, with an age of
  // -1.
  live_.assign(popups.size(), Popup{});
  for (auto& p : popups)
    if (kh::Text* t = p.get()) t->object().setActive(false);
  if (kh::Image* f = flash.get()) f->object().setActive(false);
  if (kh::Object* b = levelBurst.get()) b->setActive(false);
  if (const PlayerScript* p = PlayerScript::instance.get()) lastLevel_ = p->level;
}

void HudFeedback::demonKilled(kh::Vec3 where, int rubies) {
  if (HudFeedback* h = instance.get()) h->DemonKilled(where, rubies);
}

void HudFeedback::DemonKilled(kh::Vec3 where, int rubies) {
  // A kill during a flash restarts it at full length; update sets the alpha from flashLeft_.
  if (kh::Image* f = flash.get()) {
    f->object().setActive(true);
    flashLeft_ = kFlashSeconds;
  }
  if (kh::Object* o = kh::engine().findWithTag("Shake"))
    if (auto* shake = o->getComponent<CameraShakeScript>()) shake->CamShake();
  if (popups.empty()) return;
  // Slots are taken in turn, free or not: with 3 pop-ups the fourth kill takes over the first one,
  // even if it still shows. The empty check above also keeps the remainder from dividing by zero.
  size_t k = nextPopup_++ % popups.size();
  if (kh::Text* t = popups[k].get()) {
    t->text = "+" + std::to_string(rubies);
    t->object().setActive(true);
    live_[k] = {where, 0};
    // Placed at once, so the text doesn't appear with the position and alpha of its last use.
    placePopup(*t, live_[k]);
  }
}

void HudFeedback::LevelUp() {
  kh::vibrate(kh::Buzz::LevelUp);
  if (kh::Object* b = levelBurst.get()) {
    b->setActive(true);
    // Age 0 starts the burst in update; a second level-up during a burst starts it over from the
    // small size.
    burstAge_ = 0;
    setScale(*b, 0.3f);
  }
  if (kh::AudioSource* a = audio.get(); a && levelUpClip && effectsOn())
    a->playOneShot(levelUpClip);
}

void HudFeedback::placePopup(kh::Text& text, const Popup& p) {
  // World to canvas units of a 720-high reference canvas, about the camera's centre.
  const kh::Camera* cam = kh::Camera::main();
  kh::Vec3 c = cam ? cam->transform().position() : kh::Vec3{};
  float size = cam && cam->orthographicSize > 0 ? cam->orthographicSize : 7.5f;
  // With a half-height of 7.5 this is 720 / 15 = 48 canvas units per world unit, so a kill 2 units
  // right of the centre lands at x = 96. The pop-up begins 40 units above the spot and climbs 60 a
  // second.
  float ppu = 720.0f / (2 * size);
  if (auto* r = text.object().getComponent<kh::RectTransform>())
    r->anchoredPosition = {(p.where.x - c.x) * ppu, (p.where.y - c.y) * ppu + 40 + 60 * p.age};
  // Solid for the first third of its life, then a straight fade: with popupSeconds at 0.9 the
  // alpha is 1 until 0.3 s, 0.5 at 0.6 s and 0 at 0.9 s.
  const float fade = std::clamp(1.5f * (1 - p.age / popupSeconds), 0.0f, 1.0f);
  text.color.a = fade;
  if (auto* pill = text.object().getComponent<kh::Image>()) pill->color.a = 0.75f * fade;
}

// Called at the end of each update, so the button follows the ammunition count without being told
// of shots or pickups.
void HudFeedback::showAmmo() {
  kh::Button* b = shurikenButton.get();
  if (!b) return;
  const bool empty = AmmoText::ammoAmount < 1;
  b->interactable = !empty;
  if (auto* img = b->object().getComponent<kh::Image>()) {
    const float grey = empty ? 0.55f : 1;
    img->color = {grey, grey, grey, empty ? 0.45f : 1.0f};
  }
}

void HudFeedback::update() {
  const float dt = kh::Time::unscaledDeltaTime();
  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    if (kh::Image* f = flash.get()) {
      // The alpha falls in a straight line from 0.45; with 0.09 s of the 0.18 left it is 0.225.
      // The floor at 0 covers the last frame, where flashLeft_ may drop below zero.
      f->color.a = kFlashAlpha * std::max(0.0f, flashLeft_ / kFlashSeconds);
      if (flashLeft_ <= 0) f->object().setActive(false);
    }
  }
  for (size_t k = 0; k < live_.size() && k < popups.size(); ++k) {
    if (live_[k].age < 0) continue;
    kh::Text* t = popups[k].get();
    live_[k].age += kh::Time::deltaTime();
    // A slot whose text is gone is freed as well, so its age doesn't run on.
    if (!t || live_[k].age >= popupSeconds) {
      live_[k].age = -1;
      if (t) t->object().setActive(false);
      continue;
    }
    placePopup(*t, live_[k]);
  }
  if (const PlayerScript* p = PlayerScript::instance.get()) {
    // A lastLevel_ of -1 means no avatar has been seen yet, so its level is only recorded. Several
    // levels gained within one frame give one burst.
    if (lastLevel_ >= 0 && p->level > lastLevel_) LevelUp();
    lastLevel_ = p->level;
  }
  if (burstAge_ >= 0) {
    burstAge_ += dt;
    if (kh::Object* b = levelBurst.get()) {
      float t = burstAge_ / kBurstSeconds;
      // The burst grows from 0.3 to 1.5 in the first half of its 0.8 s, then keeps that size while
      // the alpha drops from 1 to 0. At 0.6 s, t is 0.75: scale 1.5, alpha 0.5.
      setScale(*b, 0.3f + 1.2f * std::min(t * 2, 1.0f));
      if (auto* img = b->getComponent<kh::Image>())
        img->color.a = std::clamp(2 * (1 - t), 0.0f, 1.0f);
      if (t >= 1) {
        b->setActive(false);
        burstAge_ = -1;
      }
    }
  }
  if (const GameplayController* run = GameplayController::instance.get()) {
    // Only a rise starts the pop, and a coin during a pop restarts it. The count is stored either
    // way, so a drop is taken over silently.
    if (run->coin_Score_Count > lastCoins_) coinAge_ = 0;
    lastCoins_ = run->coin_Score_Count;
  }
  if (coinAge_ >= 0) {
    coinAge_ += dt;
    float t = coinAge_ / kCoinPopSeconds;
    if (kh::Object* c = coinIcon.get())
      setScale(*c, t < 1 ? 1 + 0.35f * std::sin(t * 3.14159f) : 1);
    if (t >= 1) coinAge_ = -1;
  }
  showAmmo();
}

namespace {
const kh::Registration<HudFeedback> kHud("HudFeedback", [](auto& c) {
  c.field("flash", &HudFeedback::flash)
      .field("popups", &HudFeedback::popups)
      .field("levelBurst", &HudFeedback::levelBurst)
      .field("coinIcon", &HudFeedback::coinIcon)
      .field("shurikenButton", &HudFeedback::shurikenButton)
      .field("audio", &HudFeedback::audio)
      .field("levelUpClip", &HudFeedback::levelUpClip)
      .field("popupSeconds", &HudFeedback::popupSeconds)
      .op("LevelUp", &HudFeedback::LevelUp);
});
}  // namespace
