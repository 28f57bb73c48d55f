#include "run/FatalHit.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManagerScript.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/RefCalls.h"
#include "run/Emphasis.h"
#include "run/GameplayController.h"

using namespace kh::refs;

namespace {

constexpr float kMargin = 0.15f;                // world units between a box and its frame
constexpr float kBar = 0.09f;                   // frame thickness
constexpr float kPulseHz = 5.0f;                // flashes a second while highlighted
constexpr kh::Color kHurt{1, 0.45f, 0.45f, 1};  // the ninja's tint while highlighted

struct Box {
  kh::Vec2 centre, half;
};

// The world box of an object's first collider, or a unit box at its position without one.
Box boxOf(const kh::Object& o) {
  const kh::Vec3 p = o.transform().position();
  const kh::Vec3 s = o.transform().lossyScale();
  if (const auto* b = o.getComponent<kh::BoxCollider2D>())
    return {{p.x + b->offset.x * s.x, p.y + b->offset.y * s.y},
            {0.5f * b->size.x * std::abs(s.x), 0.5f * b->size.y * std::abs(s.y)}};
  if (const auto* c = o.getComponent<kh::CircleCollider2D>()) {
    const float r = c->radius * std::max(std::abs(s.x), std::abs(s.y));
    return {{p.x + c->offset.x * s.x, p.y + c->offset.y * s.y}, {r, r}};
  }
  return {{p.x, p.y}, {0.5f, 0.5f}};
}

// Sets the four bars (children in the order top, bottom, left, right) round a box.
void frame(kh::Object* f, const Box& box, float alpha) {
  if (!f) return;
  f->setActive(true);
  const float w = 2 * (box.half.x + kMargin), h = 2 * (box.half.y + kMargin);
  f->transform().setPosition({box.centre.x, box.centre.y, 0});
  const struct {
    kh::Vec2 at, size;
  } bars[4] = {{{0, h / 2}, {w + kBar, kBar}},
               {{0, -h / 2}, {w + kBar, kBar}},
               {{-w / 2, 0}, {kBar, h + kBar}},
               {{w / 2, 0}, {kBar, h + kBar}}};
  size_t k = 0;
  for (kh::Object* bar : f->children()) {
    if (k >= 4) break;
    bar->transform().setLocalPosition({bars[k].at.x, bars[k].at.y, 0});
    bar->transform().setLocalScale({bars[k].size.x, bars[k].size.y, 1});
    if (auto* s = bar->getComponent<kh::SpriteRenderer>()) s->color.a = alpha;
    ++k;
  }
}

// The first sprite renderer of an object or its children.
const kh::SpriteRenderer* lookOf(const kh::Object& o) {
  if (const auto* s = o.getComponent<kh::SpriteRenderer>(); s && s->sprite) return s;
  for (const kh::Object* c : o.children())
    if (const kh::SpriteRenderer* s = lookOf(*c)) return s;
  return nullptr;
}

}  // namespace

void FatalHit::start() {
  if (const kh::SpriteRenderer* b = ninjaBody.get()) bodyColor_ = b->color;
  hideAll();
}

void FatalHit::hideAll() {
  age_ = -1;
  if (kh::SpriteRenderer* s = impact.get()) s->object().setActive(false);
  if (kh::SpriteRenderer* s = ghost.get()) s->object().setActive(false);
  setActive(ninjaFrame, false);
  setActive(hazardFrame, false);
  if (kh::SpriteRenderer* b = ninjaBody.get()) b->color = bodyColor_;
}

void FatalHit::fatalContact(const kh::Object& fatal) {
  if (GameplayController::currentNinjaDown()) return;
  if (auto* sound = SoundManagerScript::instance.get()) sound->PlayHitSound();
  if (FatalHit* f = instance.get()) f->Show(fatal);
}

void FatalHit::Show(const kh::Object& fatal) {
  cause_ = deathCauseOf(fatal);
  const std::string text(deathCauseText(cause_));
  setText(offerCause, text);
  setText(resultsCause, text);
  age_ = 0;
  const Box box = boxOf(fatal);
  hazardCentre_ = box.centre;
  hazardHalf_ = box.half;
  if (kh::SpriteRenderer* g = ghost.get(); g) {
    const kh::SpriteRenderer* look = lookOf(fatal);
    g->object().setActive(look != nullptr);
    if (look) {
      g->sprite = look->sprite;
      g->pixelsPerUnit = look->pixelsPerUnit;
      g->flipX = look->flipX;
      g->flipY = look->flipY;
      const kh::Transform& t = look->transform();
      g->transform().setPosition(t.position());
      g->transform().setLocalScale(t.lossyScale());
      g->transform().setRotation(t.rotation());
    }
  }
  update();
}

void FatalHit::update() {
  // On the offer and the results the bounce keys are still the bounce keys: they do not move
  // the key focus (a player bouncing at the moment of the hit would otherwise).
  if (GameplayController::currentNinjaDown()) kh::Input::setQuietAction("Jump");
  if (age_ < 0) return;
  age_ += kh::Time::unscaledDeltaTime();
  if (age_ >= highlightSeconds) {
    hideAll();
    return;
  }
  const bool flash = emphasis::style() == emphasis::Style::Flash;
  const kh::Object* ninja = ninjaBody ? ninjaBody->object().parent() : nullptr;
  // Flash: a burst over the ninja that pops and fades, the ninja tinted, the thing that hit
  // pulsing. Outline: both framed, steady.
  const float pulse = flash ? 0.5f + 0.5f * std::cos(age_ * kPulseHz * 6.2831853f) : 1;
  if (kh::SpriteRenderer* s = impact.get()) {
    const bool on = flash && age_ < flashSeconds;
    s->object().setActive(on);
    if (on && ninja) {
      const float t = age_ / flashSeconds;
      s->transform().setPosition(ninja->transform().position());
      s->transform().setLocalScale({0.7f + 0.8f * t, 0.7f + 0.8f * t, 1});
      s->color.a = 1 - t * t;
    }
  }
  if (kh::SpriteRenderer* b = ninjaBody.get())
    b->color = flash ? kh::Color{kHurt.r, kHurt.g + (1 - kHurt.g) * (1 - pulse),
                                 kHurt.b + (1 - kHurt.b) * (1 - pulse), bodyColor_.a}
                     : bodyColor_;
  if (kh::SpriteRenderer* g = ghost.get(); g && g->object().activeSelf())
    g->color.a = 0.55f + 0.45f * pulse;
  if (flash) {
    setActive(ninjaFrame, false);
  } else if (ninja) {
    frame(ninjaFrame.get(), boxOf(*ninja), 1);
  }
  // Framed where something is drawn again (an invisible edge guard gets no frame).
  if (const kh::SpriteRenderer* g = ghost.get(); g && g->object().activeSelf())
    frame(hazardFrame.get(), {hazardCentre_, hazardHalf_}, pulse);
  else
    setActive(hazardFrame, false);
}

namespace {
const kh::Registration<FatalHit> kFatalHit("FatalHit", [](auto& c) {
  c.field("offerCause", &FatalHit::offerCause)
      .field("resultsCause", &FatalHit::resultsCause)
      .field("ninjaBody", &FatalHit::ninjaBody)
      .field("impact", &FatalHit::impact)
      .field("ghost", &FatalHit::ghost)
      .field("ninjaFrame", &FatalHit::ninjaFrame)
      .field("hazardFrame", &FatalHit::hazardFrame)
      .field("flashSeconds", &FatalHit::flashSeconds)
      .field("highlightSeconds", &FatalHit::highlightSeconds);
});
}  // namespace
