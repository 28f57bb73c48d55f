/*
 * Plays animation controllers on objects: a frame's tick picks each active animator's state, moves
 * its time on, fires the events passed and writes the sampled tracks to the targets. Controllers
 * are loaded once per path and shared, and animators hold plain pointers into that cache. An
 * event's operation may replay, deactivate or destroy the animator being advanced. That is why
 * fire and advance report whether to go on, and why a removed animator leaves an empty slot until
 * the tick ends.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/Services.h"
#include "platform/animation/AnimationFile.h"

namespace kh {

namespace {

// State changes one animator may make in one frame ("next" chains of empty states).
constexpr int kMaxChain = 16;
// Loop passes one step may cover; a longer step skips the events of the earlier passes.
constexpr int64_t kMaxPasses = 64;

// The Image, Text and SpriteRenderer of an object are looked up through its component cache.
void setAlpha(Object& o, float alpha) {
  if (auto* i = o.getComponent<Image>()) i->color.a = alpha;
  if (auto* t = o.getComponent<Text>()) t->color.a = alpha;
  if (auto* s = o.getComponent<SpriteRenderer>()) s->color.a = alpha;
}

// The picture of a sprite-frame track at a time, for a target with this sprite set. Each set's
// pictures are resolved once: one track serves ninjas and demons of different sets.
const SpriteRef& framePicture(const AnimTrack& t, float time, const std::string& set) {
  auto known = std::find_if(t.resolved.begin(), t.resolved.end(),
                            [&](const AnimTrack::Resolved& r) { return r.set == set; });
  // The result is stored whether or not the pictures loaded, so a missing file is not looked for
  // again on later frames.
  if (known == t.resolved.end()) {
    AnimTrack::Resolved r{set, std::vector<SpriteRef>(t.frames.size())};
    for (size_t k = 0; k < t.frames.size(); ++k) {
      std::string path = t.frames[k];
      // The placeholder is five characters long and its first occurrence alone is replaced:
      // "a/{set}/run" with the set "red" becomes "a/red/run".
      if (size_t at = path.find("{set}"); at != std::string::npos) path.replace(at, 5, set);
      r.pictures[k] = loadSprite(path);
    }
    t.resolved.push_back(std::move(r));
    // push_back may have moved the entries, so the iterator is taken anew.
    known = t.resolved.end() - 1;
  }
  return known->pictures[frameAt(t, time)];
}

// An Image is given the empty set name. A picture that did not load leaves the present sprite in
// place.
void setFrame(Object& o, const AnimTrack& t, float time) {
  if (auto* s = o.getComponent<SpriteRenderer>())
    if (const SpriteRef& p = framePicture(t, time, s->spriteSet)) s->sprite = p;
  if (auto* i = o.getComponent<Image>())
    if (const SpriteRef& p = framePicture(t, time, std::string())) i->sprite = p;
}

}  // namespace

// ---- Animator ----

void Animator::attached() {
  if (Engine* e = Engine::current()) {
    system_ = &e->animation();
    system_->add(*this);
  }
}

Animator::~Animator() {
  if (system_) system_->remove(*this);
}

void Animator::play(std::string_view state) {
  // data loads the controller on demand, so a state can be played before the animator's first
  // tick.
  const AnimationController* c = system_ ? system_->data(*this) : nullptr;
  if (!c) return;
  int i = c->find(state);
  if (i < 0) {
    log(c->file + ": no state '" + std::string(state) + "' to play (animator on '" +
        object().name() + "')");
    return;
  }
  system_->enter(*this, i);
}

// Triggers wait for the next tick, which drops those that match no transition.
void Animator::setTrigger(std::string_view trigger) { triggers_.emplace_back(trigger); }

// ---- AnimationSystem ----

const AnimationController* AnimationSystem::controllerOf(const Animator& a) {
  return static_cast<const AnimationController*>(a.data_);
}

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {}

AnimationSystem::~AnimationSystem() {
  for (Animator* a : animators_)
    if (a) {
      // Clearing the link keeps an animator that outlives the system from calling into it.
      a->system_ = nullptr;
      a->data_ = nullptr;
    }
}

void AnimationSystem::add(Animator& animator) { animators_.push_back(&animator); }

void AnimationSystem::remove(Animator& animator) {
  // The slot is emptied rather than erased, because tick may be walking the list by index while an
  // event destroys animators.
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  *it = nullptr;
  ++holes_;
}

size_t AnimationSystem::animatorCount() const { return animators_.size() - holes_; }

void AnimationSystem::clearCache() {
  for (Animator* a : animators_)
    if (a) {
      // The pointers are dropped before the cache frees what they point to. The cleared flag makes
      // data load again, which restarts the animator in its default state.
      a->data_ = nullptr;
      a->loadTried_ = false;
    }
  cache_.clear();
}

const AnimationController* AnimationSystem::load(const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
  std::unique_ptr<AnimationController> c;
  std::string text, error;
  auto file = findResource(path, ".json", error);
  if (!file)
    error = "no animation '" + path + "' (" + error + ")";
  else if (!readFile(*file, text))
    error = "cannot read " + file->string();
  else
    c = parseAnimation(text, file->string(), error);
  if (!c) log(error);
  // A failed load is cached as null, so its error is logged once per path until clearCache.
  return cache_.emplace(path, std::move(c)).first->second.get();
}

const AnimationController* AnimationSystem::data(Animator& a) {
  if (!a.loadTried_ || a.loaded_ != a.controller) {
    // A new file (or the first look): start over in its default state.
    a.loadTried_ = true;
    a.loaded_ = a.controller;
    a.data_ = a.controller.empty() ? nullptr : load(a.controller);
    a.stateIndex_ = -1;
    a.state_.clear();
    a.stateTime_ = 0;
  }
  return controllerOf(a);
}

// Entering the current state again restarts it. fresh_ lets events at time 0 fire, enteredFrame_
// holds the clock for this frame, and entries_ lets fire notice a restart even when the index is
// unchanged.
void AnimationSystem::enter(Animator& a, int state) {
  a.stateIndex_ = state;
  a.state_ = controllerOf(a)->states[size_t(state)].name;
  a.stateTime_ = 0;
  a.fresh_ = true;
  a.ended_ = false;
  a.enteredFrame_ = engine_.frameCount();
  ++a.entries_;
}

void AnimationSystem::tick(Engine& engine) {
  const float scaled = engine.deltaTime(), real = engine.unscaledDeltaTime();
  const uint64_t frame = engine.frameCount();
  // The size is read on each pass because an event may add animators; those are reached in the
  // same tick.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    // A listed animator's object exists (a destroyed one's animator leaves the list): the
    // cheap activity test comes first, the slot table is read for active objects only.
    if (!a || !a->object().activeInHierarchy() || !engine.isLive(a->object())) continue;
    const AnimationController* c = data(*a);
    if (!c) {
      a->triggers_.clear();
      continue;
    }
    if (a->stateIndex_ < 0 && c->defaultState >= 0) enter(*a, c->defaultState);
    std::vector<std::string> triggers;
    // The list is taken out first, so triggers set by this tick's events wait for the next one.
    triggers.swap(a->triggers_);
    // Each trigger is tested against the state the previous one left. With A to B on "x" and B to
    // C on "y", both in one frame lead from A to C. A negative from matches whatever state is
    // current, and the first match wins.
    for (const std::string& t : triggers)
      for (const AnimTransition& tr : c->transitions)
        if ((tr.from < 0 || tr.from == a->stateIndex_) && tr.trigger == t) {
          enter(*a, tr.to);
          break;
        }
    // A finished animator is no longer posed, so other code can move its targets until a state is
    // entered.
    if (a->stateIndex_ < 0 || a->ended_) continue;
    float dt = a->enteredFrame_ == frame ? 0.0f : (a->unscaledTime ? real : scaled);
    // After false the animator may be destroyed, so its slot is compared before it is touched.
    if (!advance(i, *a, *c, dt)) {
      if (animators_[i] == a) pose(*a, *c);  // an event moved it on: show where it is
      continue;
    }
    pose(*a, *c);
    const AnimState& s = c->states[size_t(a->stateIndex_)];
    if (!s.loop && s.next < 0 && a->stateTime_ >= s.length) a->ended_ = true;
  }
  // Slots are closed up after the loop, since advance and fire hold indices into the list.
  if (holes_ > 0) {
    std::erase(animators_, nullptr);
    holes_ = 0;
  }
}

bool AnimationSystem::advance(size_t index, Animator& a, const AnimationController& c, float dt) {
  for (int chain = 0; chain < kMaxChain; ++chain) {
    const AnimState& s = c.states[size_t(a.stateIndex_)];
    const float t0 = a.stateTime_, t1 = t0 + dt;
    const bool inclusive = a.fresh_;  // events at the state's first instant still fire
    a.fresh_ = false;
    // The step excludes its start and includes its end, so an event on the border of two frames
    // fires once.
    auto due = [&](float at) { return (at > t0 || (inclusive && at == t0)) && at <= t1; };
    if (s.loop) {
      const double length = s.length;
      // With length 1, a step of 0.3 from 0.9 ends at 1.2 and covers passes 0 and 1. An event at
      // 0.1 falls due at 1.1, and the stored time wraps to 0.2.
      int64_t first = int64_t(std::floor(t0 / length)), last = int64_t(std::floor(t1 / length));
      first = std::max(first, last - kMaxPasses);
      for (int64_t pass = first; pass <= last; ++pass)
        for (size_t e = 0; e < s.events.size(); ++e)
          if (due(float(double(pass) * length + s.events[e].time)))
            if (!fire(index, a, c, int(e))) return false;
      a.stateTime_ = float(std::fmod(double(t1), length));
      return true;
    }
    for (size_t e = 0; e < s.events.size(); ++e)
      if (due(s.events[e].time))
        if (!fire(index, a, c, int(e))) return false;
    if (t1 < s.length) {
      a.stateTime_ = t1;
      return true;
    }
    a.stateTime_ = s.length;
    if (s.next < 0) return true;
    // The end pose lands before the next state takes the rest of the step.
    pose(a, c);
    // The remainder carries over: a state of length 0.5 reached at 0.7 hands 0.2 to the next.
    dt = t1 - s.length;
    enter(a, s.next);
  }
  return true;
}

bool AnimationSystem::fire(size_t index, Animator& a, const AnimationController& c, int event) {
  const AnimState& s = c.states[size_t(a.stateIndex_)];
  const AnimEvent& e = s.events[size_t(event)];
  const uint32_t entries = a.entries_;
  // The operation sees the event's own time; if it stops the step, the animator stays at that
  // instant.
  a.stateTime_ = e.time;
  Object& o = a.object();
  bool taken = false;
  // The operation may destroy, deactivate or replay anything, this animator included.
  for (size_t k = 0; k < o.components().size(); ++k) {
    // The call stands left of the ||, so later components receive it even after one has taken it.
    taken = o.components()[k]->callOperation(e.call, e.value) || taken;
    // An emptied slot means the animator is gone, and its object must not be used either.
    if (animators_[index] != &a) return false;
  }
  if (!taken && !e.warned) {
    e.warned = true;
    log(c.file + ": state '" + s.name + "': event '" + e.call + "': no component of '" + o.name() +
        "' has that operation");
  }
  // Deactivating the object also ends the step, and the rest of its time is dropped.
  return a.entries_ == entries && o.activeInHierarchy();
}

void AnimationSystem::pose(Animator& a, const AnimationController& c) {
  if (a.stateIndex_ < 0) return;
  const AnimState& s = c.states[size_t(a.stateIndex_)];
  for (const AnimTrack& t : s.tracks) {
    // An empty target means the animator's own object.
    Object* target = t.target.empty() ? &a.object() : a.object().findChild(t.target);
    if (!target) {
      if (!t.warned)
        log(c.file + ": state '" + s.name + "': no object '" + t.target + "' below '" +
            a.object().name() + "'");
      t.warned = true;
      continue;
    }
    if (t.property == AnimProperty::Sprite) {
      setFrame(*target, t, a.stateTime_);
      continue;
    }
    float v[2];
    sampleTrack(t, a.stateTime_, v);
    Transform& tf = target->transform();
    switch (t.property) {
      case AnimProperty::Position: {
        Vec3 p = tf.localPosition();
        // Tracks carry two values at most, so the depth is kept from the object.
        tf.setLocalPosition({v[0], v[1], p.z});
        break;
      }
      case AnimProperty::Scale: {
        Vec3 sc = tf.localScale();
        tf.setLocalScale({v[0], v[1], sc.z});
        break;
      }
      case AnimProperty::Rotation:
        tf.setLocalRotation(v[0]);
        break;
      case AnimProperty::Alpha:
        setAlpha(*target, v[0]);
        break;
      case AnimProperty::AnchoredPosition:
        // A target without a RectTransform is passed over silently.
        if (auto* r = target->getComponent<RectTransform>()) r->anchoredPosition = {v[0], v[1]};
        break;
      case AnimProperty::Sprite:
        break;
    }
  }
}

}  // namespace kh
