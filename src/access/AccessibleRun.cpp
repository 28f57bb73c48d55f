/*
 * Watches the scene for new demons, new shots and ended cooldowns and shows each as a short-lived
 * cue, and enlarges the weapon buttons once. start() reads the settings, notes what is already in
 * play and builds the widgets hidden; update() then looks for news and ages the cues afterwards.
 * Discs and rings share one rule: an age below 0 means hidden and free, from 0 up it is the time
 * shown so far.
 */
#include "access/AccessibleRun.h"

#include <algorithm>

#include "access/SpeedAssist.h"
#include "audio/settings/Settings.h"
#include "combat/AmmoText.h"
#include "combat/ButtonLockControlScript.h"
#include "combat/ButtonLockDefenseScript.h"
#include "platform/Engine.h"

namespace {

constexpr kh::Color kDisc{0.03f, 0.03f, 0.06f, 0.85f};
constexpr kh::Color kRing{1, 0.85f, 0.3f, 1};
constexpr float kDiscSize = 52, kIconSize = 40, kEdgeInset = 34;

kh::Object* widget(kh::Object* parent, const char* name, kh::Vec2 anchor, kh::Vec2 size,
                   const char* sprite, kh::Color color) {
  kh::Object* o = kh::engine().createObject(name, parent);
  auto* r = o->addComponent<kh::RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->sizeDelta = size;
  auto* image = o->addComponent<kh::Image>();
  image->sprite = kh::loadSprite(sprite, "AccessibleRun");
  image->color = color;
  image->raycastTarget = false;  // a cue takes no taps
  return o;
}

// The widgets pressed by the weapons' actions.
bool isWeaponButton(const kh::Object& o) {
  const auto* binding = o.getComponent<kh::InputBinding>();
  return binding && o.getComponent<kh::Button>() &&
         (binding->button == "Shuriken" || binding->button == "Offense" ||
          binding->button == "Defense");
}

// Lists o itself and everything below it, going on beneath a match as well.
void collect(kh::Object& o, std::vector<kh::Object*>& out) {
  if (isWeaponButton(o) || o.getComponent<AmmoText>()) out.push_back(&o);
  for (kh::Object* c : o.children()) collect(*c, out);
}

// Grows a widget about its anchor corner: its size and its place from the corner both scale.
void grow(kh::Object& o, float k) {
  auto* r = o.getComponent<kh::RectTransform>();
  if (!r) return;
  r->anchoredPosition = r->anchoredPosition * k;
  const kh::Vec3 s = o.transform().localScale();
  o.transform().setLocalScale({s.x * k, s.y * k, s.z});
}

}  // namespace

void AccessibleRun::start() {
  const Settings& s = settings::current();
  cues_ = s.soundCues;
  // Stands before the return on cues_, so large buttons work with the cues off.
  if (s.largeButtons) enlargeWeaponButtons();
  // What is in play as the run opens has said nothing yet; only what comes later is cued.
  for (kh::Object* o : kh::engine().findAllWithTag("Demon")) demons_.push_back(o->id());
  for (kh::Object* o : kh::engine().findAllWithTag("DemonShot")) shots_.push_back(o->id());
  // Leaves pool_ empty; update() returns on the same flag, so freeCue() is not reached without a
  // cue to give.
  if (!cues_) return;
  for (int k = 0; k < 4; ++k) {
    kh::Object* disc = widget(&object(), "SoundCue", {1, 0.5f}, {kDiscSize, kDiscSize},
                              "Sprites/UI/cooldown", kDisc);
    // A white tint lets the sprite set later by show() keep its own colours.
    widget(disc, "Icon", {0.5f, 0.5f}, {kIconSize, kIconSize}, "Sprites/UI/white", {1, 1, 1, 1});
    disc->setActive(false);
    pool_.push_back({kh::Ref<kh::Object>(disc), -1});
  }
  if (auto* l = kh::engine().findObjectOfType<ButtonLockControlScript>())
    locks_[0] = kh::Ref<kh::Object>(&l->object());
  if (auto* l = kh::engine().findObjectOfType<ButtonLockDefenseScript>())
    locks_[1] = kh::Ref<kh::Object>(&l->object());
  for (int k = 0; k < 2; ++k) {
    if (!locks_[k]) continue;
    kh::Object* r =
        widget(locks_[k].get(), "ReadyCue", {0.5f, 0.5f}, {0, 0}, "Sprites/UI/focus_ring", kRing);
    auto* rt = r->getComponent<kh::RectTransform>();
    // Stretched over the whole button, the ring follows its size; the 18 extra leave 9 showing on
    // each side.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {18, 18};
    r->setActive(false);
    rings_[k] = kh::Ref<kh::Object>(r);
  }
}

void AccessibleRun::enlargeWeaponButtons() {
  std::vector<kh::Object*> found;
  collect(object(), found);
  std::vector<kh::Object*> plates;
  // A plate is a sibling named after its widget plus "Plate", so scaling the widget leaves it
  // behind and it has to grow by itself.
  for (kh::Object* o : found)
    if (kh::Object* parent = o->parent())
      if (kh::Object* plate = parent->findChild(o->name() + "Plate")) plates.push_back(plate);
  for (kh::Object* o : found) grow(*o, largeScale);
  for (kh::Object* o : plates) grow(*o, largeScale);
}

void AccessibleRun::update() {
  if (!cues_) return;
  const float dt = kh::Time::unscaledDeltaTime();
  watch("Demon", "Sprites/Enemies/demon", demons_);
  watch("DemonShot", "Sprites/Enemies/demonShot", shots_);
  watchCooldowns();
  for (Cue& c : pool_) {
    kh::Object* o = c.object.get();
    if (c.age < 0 || !o) continue;
    // Paused or frozen, a cue stays as it is; it fades over the last part of its time.
    if (kh::Time::timeScale() > 0) c.age += dt;
    // With cueSeconds at 1.2 the fade takes the last 0.48 s: full until age 0.72, and at 0.96 left
    // is 0.24 / 0.48 = 0.5, which puts the disc's alpha at 0.425.
    const float left = std::clamp((cueSeconds - c.age) / (0.4f * cueSeconds), 0.0f, 1.0f);
    if (auto* disc = o->getComponent<kh::Image>()) disc->color.a = kDisc.a * left;
    if (kh::Object* icon = o->findChild("Icon"))
      if (auto* image = icon->getComponent<kh::Image>()) image->color.a = left;
    if (c.age >= cueSeconds) {
      o->setActive(false);
      c.age = -1;
    }
  }
  // The rings don't fade; they stay whole until their time is up.
  for (int k = 0; k < 2; ++k) {
    kh::Object* r = rings_[k].get();
    if (!r || ringAge_[k] < 0) continue;
    if (kh::Time::timeScale() > 0) ringAge_[k] += dt;
    if (ringAge_[k] >= cueSeconds) {
      r->setActive(false);
      ringAge_[k] = -1;
    }
  }
}

void AccessibleRun::watch(const char* tag, const char* sprite, std::vector<kh::ObjectId>& seen) {
  // Ids of destroyed objects go first, so the list doesn't grow with everything met during the
  // run.
  std::erase_if(seen, [](kh::ObjectId id) { return !kh::engine().isAlive(id); });
  for (kh::Object* o : kh::engine().findAllWithTag(tag)) {
    if (std::find(seen.begin(), seen.end(), o->id()) != seen.end()) continue;
    seen.push_back(o->id());
    // Level with it, at the edge it is nearer to (where it comes from).
    const kh::Camera* cam = kh::Camera::main();
    const kh::Vec3 c = cam ? cam->transform().position() : kh::Vec3{};
    const float size = cam && cam->orthographicSize > 0 ? cam->orthographicSize : 7.5f;
    // Canvas units per world unit: a size of 7.5 gives 720 / 15 = 48, so a shot 3 above the camera
    // gets its cue 144 up, and one 7 above (336) is held at 260.
    const float ppu = 720.0f / (2 * size);
    const kh::Vec3 at = o->transform().position();
    // The reference stays valid because pool_ isn't resized after start().
    Cue& cue = freeCue();
    if (kh::Object* disc = cue.object.get())
      if (auto* r = disc->getComponent<kh::RectTransform>()) {
        const bool left = at.x < c.x;
        r->anchorMin = r->anchorMax = {left ? 0.0f : 1.0f, 0.5f};
        r->anchoredPosition = {left ? kEdgeInset : -kEdgeInset,
                               std::clamp((at.y - c.y) * ppu, -300.0f, 260.0f)};
      }
    show(cue, kh::loadSprite(sprite, "AccessibleRun"));
  }
}

// Catches the change from locked to unlocked by comparing with the last frame's ready_. That
// starts true, so a button free from the beginning shows no ring; hidden, shown, hidden gives one
// ring, on the third frame.
void AccessibleRun::watchCooldowns() {
  for (int k = 0; k < 2; ++k) {
    const kh::Object* lock = locks_[k].get();
    if (!lock) continue;
    bool shown = false;
    if (auto* l = lock->getComponent<ButtonLockControlScript>()) shown = l->lockShown();
    if (auto* l = lock->getComponent<ButtonLockDefenseScript>()) shown = l->lockShown();
    if (!shown && !ready_[k])  // its cooldown ran out
      if (kh::Object* r = rings_[k].get()) {
        r->setActive(true);
        ringAge_[k] = 0;
      }
    ready_[k] = !shown;
  }
}

// Leaves the faded alphas of a reused cue alone: the loop in update() runs after watch() and sets
// them from the new age in the same frame.
void AccessibleRun::show(Cue& cue, const kh::SpriteRef& icon) {
  kh::Object* o = cue.object.get();
  if (!o) return;
  if (kh::Object* i = o->findChild("Icon"))
    if (auto* image = i->getComponent<kh::Image>()) image->sprite = icon;
  o->setActive(true);
  cue.age = 0;
}

// Needs a filled pool_. With ages 0.9, 0.7, 0.4 and 0.1 a fifth cue takes over the first, the
// nearest to its end.
AccessibleRun::Cue& AccessibleRun::freeCue() {
  for (Cue& c : pool_)
    if (c.age < 0) return c;
  // All shown: the oldest one serves again.
  return *std::max_element(pool_.begin(), pool_.end(),
                           [](const Cue& a, const Cue& b) { return a.age < b.age; });
}

// Ranges from 0 to 6, four discs and two rings.
int AccessibleRun::cuesShown() const {
  int n = 0;
  for (const Cue& c : pool_) n += c.age >= 0 ? 1 : 0;
  for (float a : ringAge_) n += a >= 0 ? 1 : 0;
  return n;
}

namespace {
const kh::Registration<AccessibleRun> kAccessibleRun("AccessibleRun", [](auto& c) {
  // The two fields belong to an instance, while the shared entry takes no component and goes
  // straight to speedassist.
  c.field("cueSeconds", &AccessibleRun::cueSeconds)
      .field("largeScale", &AccessibleRun::largeScale)
      // The speed of the run about to start: a replay plays at the recorded one.
      .shared(
          "speedAssist", [] { return double(speedassist::nextRunPercent()); },
          [](double v) { speedassist::setReplayPercent(int(v)); });
});
}  // namespace
