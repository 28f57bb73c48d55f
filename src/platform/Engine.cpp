/*
 * Keeps a world of objects and drives it frame by frame. Objects live in generation-checked slots,
 * and new behaviours are listed and woken through commit or componentAdded. runFrame turns real
 * time into scaled time, spends it on fixed physics steps, then runs updates, routines, repeating
 * calls, systems and any pending scene load. Removal is queued: destroy marks an object, and
 * processDestroys frees it at set points between callbacks. behaviours_ is walked by index, so a
 * removed entry stays as a null hole until compact closes the gaps.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <cassert>

#include "platform/Ads.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Components.h"
#include "platform/EngineQueues.h"
#include "platform/Registry.h"
#include "platform/SceneBuilder.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/physics/PhysicsWorld.h"

namespace kh {

namespace {
Engine* gCurrent = nullptr;
// Generations are unique across engines, so a handle kept from an earlier engine (a static
// instance in a test, say) never reads as alive in a later one.
uint32_t gGeneration = 0;
}  // namespace

// An ObjectId names a slot by index and generation. Freeing a slot sets the generation to 0 and
// reuse gives it a new one, so an id kept from the earlier object no longer matches.
struct Engine::Slot {
  std::unique_ptr<Object> object;
  uint32_t generation = 0;  // 0 while free
};

Engine::Engine(EngineOptions options)
    : options_(options), physics_(std::make_unique<PhysicsWorld>(options.gravity)) {
  slots_.emplace_back();  // index 0 is never used, so a zero id is none
  // Engines nest: the destructor puts previous_ back, so they must be destroyed in reverse order
  // of construction.
  previous_ = gCurrent;
  gCurrent = this;
  registerBuiltInComponents();
  animation_ = std::make_unique<AnimationSystem>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
  // Systems tick in the order they are added, so animation runs before audio in a frame.
  addSystem(animation_.get());
  addSystem(audio_.get());
}

Engine::~Engine() {
  ads::service().engineClosing(*this);
  // Routine frames go while the objects still exist, since what they hold may refer to them.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  invokes_.clear();
  // Objects go before the physics world; their bodies die with it.
  for (auto& slot : slots_) {
    if (slot.object) {
      if (slot.object->committed_) physics_->removeObject(*slot.object);
    }
  }
  for (auto& slot : slots_) slot.object.reset();
  // Reset after the objects are gone, so that a destructor calling engine() still reaches this
  // one.
  gCurrent = previous_;
}

Engine* Engine::current() { return gCurrent; }

Engine& engine() {
  assert(gCurrent && "no engine");
  return *gCurrent;
}

// An object under construction already has a slot and counts as alive; committed_ is what tells it
// apart from the live world.
bool Engine::isLive(const Object& object) const { return object.committed_ && isAlive(object.id_); }

bool Engine::isAlive(ObjectId id) const {
  return id.index != 0 && id.index < slots_.size() &&
         slots_[id.index].generation == id.generation && slots_[id.index].object;
}

float Engine::deltaTime() const { return inStep_ ? options_.fixedDeltaTime : delta_; }

void Engine::setFixedDeltaTime(float seconds) {
  // Zero, negative and NaN lengths are ignored: stepFraction divides by this value, and the step
  // loop in runFrame needs it to use up the accumulator.
  if (seconds > 0) options_.fixedDeltaTime = seconds;
}

void Engine::setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

void Engine::setSpeed(float factor) {
  speed_ = std::isfinite(factor) ? std::clamp(factor, 0.1f, 1.0f) : 1.0f;
}

float Engine::stepFraction() const {
  // With 0.005 s in the accumulator and a step of 0.02 s this gives 0.25.
  return float(std::clamp(accumulator_ / options_.fixedDeltaTime, 0.0, 1.0));
}

// ---- objects ----

ObjectId Engine::allocate(std::unique_ptr<Object> object) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  // Generation 0 means a free slot, so it is skipped when the counter wraps.
  if (++gGeneration == 0) ++gGeneration;
  slot.generation = gGeneration;
  object->id_ = ObjectId{index, slot.generation};
  object->serial_ = ++serial_;
  slot.object = std::move(object);
  ++liveObjects_;
  return slot.object->id_;
}

Object* Engine::createObject(std::string name, Object* parent) {
  auto owned = std::make_unique<Object>(std::move(name));
  Object* o = owned.get();
  allocate(std::move(owned));
  o->committed_ = true;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->refreshActive(parent->activeInHierarchy_);
  } else {
    roots_.push_back(o);
  }
  return o;
}

void Engine::componentAdded(Object& object, Component& component) {
  if (Behaviour* b = component.behaviour_) {
    // order_ is the behaviour's index in behaviours_; destroyNow uses it to find the entry without
    // a search, and compact must renumber it.
    b->order_ = uint32_t(behaviours_.size());
    behaviours_.push_back(b);
    pendingStart_.push_back(b);
    if (object.activeInHierarchy_ && !b->awoken_) {
      // Set before the call, so that an awake which toggles its own object's activation is not run
      // a second time by awakeSubtree. The start waits in pendingStart_ for the next runStarts.
      b->awoken_ = true;
      b->awake();
    }
    return;
  }
  // Physics parts added at run time are built before the next step, so that the fields set
  // right after adding them count.
  if (dynamic_cast<Rigidbody2D*>(&component) || dynamic_cast<Collider2D*>(&component) ||
      dynamic_cast<Collider3D*>(&component)) {
    // An object is listed once however many parts it gains, so its bodies are rebuilt once.
    if (std::find(physicsRebuild_.begin(), physicsRebuild_.end(), object.id_) ==
        physicsRebuild_.end())
      physicsRebuild_.push_back(object.id_);
  }
}

void Engine::commit(const std::vector<Object*>& created) {
  std::vector<Behaviour*> fresh;
  // All objects are committed and have their activity set before the next pass registers
  // components, so an awake sees the whole group in place.
  for (Object* o : created) {
    o->committed_ = true;
    if (!o->parent_) roots_.push_back(o);
    o->refreshActive(!o->parent_ || o->parent_->activeInHierarchy_);
  }
  for (Object* o : created) {
    physics_->addObject(*o);
    for (auto& c : o->components_)
      if (Behaviour* b = c->behaviour_) {
        b->order_ = uint32_t(behaviours_.size());
        behaviours_.push_back(b);
        pendingStart_.push_back(b);
        fresh.push_back(b);
      }
  }
  // Awake runs in file order; a behaviour may destroy or deactivate later ones meanwhile.
  for (Behaviour* b : fresh) {
    Object& o = b->object();
    // destroy just marks an object, so destroyPending_ is needed to catch one destroyed by an
    // earlier awake. awoken_ catches one that an earlier awake already woke by activating its
    // object.
    if (!isAlive(o.id_) || o.destroyPending_ || !o.activeInHierarchy_ || b->awoken_) continue;
    b->awoken_ = true;
    b->awake();
  }
  // Sliders tell what they drive their starting values.
  std::vector<Ref<Slider>> sliders;
  for (Object* o : created)
    if (Slider* s = o->getComponent<Slider>(); s && !s->onValueChanged.empty())
      sliders.emplace_back(s);
  for (const Ref<Slider>& s : sliders)
    if (Slider* slider = s.get()) slider->notify();
}

void Engine::awakeSubtree(Object& object) {
  if (!object.activeInHierarchy_) return;
  // Both loops use indices and read the size again each round, because an awake may add components
  // or children and move the arrays.
  for (size_t i = 0; i < object.components_.size(); ++i)
    if (Behaviour* b = object.components_[i]->behaviour_; b && !b->awoken_) {
      b->awoken_ = true;
      b->awake();
    }
  for (size_t i = 0; i < object.children_.size(); ++i) awakeSubtree(*object.children_[i]);
}

void Engine::objectActivationChanged(Object& object) {
  physics_->activationChanged(object);
  if (object.activeInHierarchy_) {
    awakeSubtree(object);
    return;
  }
  // Deactivation ends the routines of every behaviour in the subtree.
  for (auto& r : routines_) {
    // Dead entries must be skipped before owner is read: destroyNow marks a routine dead when its
    // object goes, which can leave owner dangling.
    if (r.dead) continue;
    if (!r.owner->object().activeInHierarchy_) r.dead = true;
  }
}

void Engine::objectTransformChanged(Object& object) { physics_->transformChanged(object); }

Object* Engine::instantiate(const TemplateRef& tmpl, Vec3 position, float rotation,
                            Object* parent) {
  if (!tmpl || tmpl->broken) return nullptr;
  std::vector<Object*> built;
  SceneBuilder builder(*this, tmpl->file);
  std::string error = builder.buildTemplate(tmpl->root, built);
  if (!error.empty()) {
    // Said once: the template is the same at every later use.
    tmpl->broken = true;
    lastError_ = error;
    log(error);
    return nullptr;
  }
  Object* root = built.front();
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
  }
  // The root is placed after it is linked to its parent and before commit, so physics and awake
  // find it at its final position. The rotation stored in the template's root is replaced by the
  // argument.
  root->transform_.localRotation_ = 0;
  root->transform_.setPosition(position);
  root->transform_.setRotation(rotation);
  commit(built);
  return root;
}

Object* instantiate(const TemplateRef& tmpl, Vec3 position, float rotation) {
  return engine().instantiate(tmpl, position, rotation);
}

void Engine::destroy(Object& object) {
  // A repeated call does nothing, so an object is queued once. It stays alive and usable until
  // processDestroys runs.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  pendingDestroy_.push_back(&object);
}

void destroy(Object& object) { engine().destroy(object); }

void Engine::keepAcrossLoads(Object& object) { object.root().persistent_ = true; }

void keepAcrossLoads(Object& object) { engine().keepAcrossLoads(object); }

// Children go first; each one unlinks itself from children_ below, which is what ends the loop.
void Engine::destroyNow(Object& object) {
  ObjectId id = object.id_;
  if (!isAlive(id)) return;
  while (!object.children_.empty()) destroyNow(*object.children_.back());
  if (object.committed_) physics_->removeObject(object);
  for (auto& c : object.components_)
    if (Behaviour* b = c->behaviour_; b && object.committed_) {
      // The entry is nulled rather than erased, because an update loop may be walking behaviours_
      // by index and erasing would shift the later ones.
      if (b->order_ < behaviours_.size() && behaviours_[b->order_] == b) {
        behaviours_[b->order_] = nullptr;
        ++behaviourHoles_;
      }
    }
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    object.parent_ = nullptr;
  } else if (object.committed_) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  }
  Slot& slot = slots_[id.index];
  // The object leaves its slot here but is freed on return, so isAlive already says no while the
  // lists below can still compare against its behaviours.
  std::unique_ptr<Object> dying = std::move(slot.object);
  slot.generation = 0;
  freeSlots_.push_back(id.index);
  --liveObjects_;
  // Anything that still points at the dying behaviours is dropped before they go.
  for (auto& r : routines_)
    if (!r.dead && r.id == id) r.dead = true;
  for (auto& i : invokes_)
    if (!i.dead && i.id == id) i.dead = true;
  std::erase_if(pendingStart_, [&](Behaviour* b) { return &b->object() == dying.get(); });
}

void Engine::processDestroys() {
  // Destructors may queue more objects, so batches are taken until none is left.
  while (!pendingDestroy_.empty()) {
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    std::vector<ObjectId> ids;
    // Ids are copied up front because destroying one entry can free a later one. If a parent and
    // its child are both queued, destroying the parent frees the child; its id then reads as dead
    // and its pointer is not touched.
    for (Object* o : batch) ids.push_back(o->id_);
    for (size_t i = 0; i < batch.size(); ++i)
      if (isAlive(ids[i])) destroyNow(*batch[i]);
  }
}

// Visits the active objects depth first, in creation order of the roots, until visit says stop.
template <class Visit>
static bool visitActive(const std::vector<Object*>& roots, Visit&& visit) {
  // The lambda receives itself as self in order to recurse. An inactive object cuts off its whole
  // subtree.
  auto walk = [&](auto& self, Object* o) -> bool {
    if (!o->activeInHierarchy()) return false;
    if (visit(*o)) return true;
    for (Object* c : o->children())
      if (self(self, c)) return true;
    return false;
  };
  for (Object* r : roots)
    if (walk(walk, r)) return true;
  return false;
}

Object* Engine::findWithTag(std::string_view tag) const {
  Object* found = nullptr;
  // The assignment yields a non-null pointer, so a match also counts as true and stops the walk.
  visitActive(roots_, [&](Object& o) { return o.tag_ == tag && (found = &o); });
  return found;
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  visitActive(roots_, [&](Object& o) {
    if (o.tag_ == tag) out.push_back(&o);
    return false;
  });
  return out;
}

Object* Engine::find(std::string_view name) const {
  Object* found = nullptr;
  visitActive(roots_, [&](Object& o) { return o.name_ == name && (found = &o); });
  return found;
}

std::vector<Object*> Engine::rootObjects() const { return roots_; }

void Engine::removeSystem(System* system) { std::erase(systems_, system); }

// ---- the frame ----

void Engine::runStarts() {
  // A start may create behaviours that also need their start before their first update.
  for (size_t i = 0; i < pendingStart_.size();) {
    Behaviour* b = pendingStart_[i];
    // Inactive or disabled behaviours stay queued until they can start. With A inactive and B and
    // C ready, the index passes A, then B is erased and C slides into its place.
    if (!b->isActiveAndEnabled()) {
      ++i;
      continue;
    }
    // Erased before start is called, since start may add to this list.
    pendingStart_.erase(pendingStart_.begin() + long(i));
    // An object destroyed before its first frame (a second singleton) never starts.
    if (b->started_ || b->object_->destroyPending_) continue;
    b->started_ = true;
    b->start();
  }
}

void Engine::rebuildPhysics() {
  for (ObjectId id : physicsRebuild_)
    if (isAlive(id)) {
      Object& o = *slots_[id.index].object;
      physics_->removeObject(o);
      physics_->addObject(o);
    }
  physicsRebuild_.clear();
}

void Engine::physicsStep() {
  inStep_ = true;
  ++stepSerial_;
  rebuildPhysics();
  runStarts();
  // The count is fixed before the loop, so behaviours added by a fixedUpdate get their first one
  // in a later step.
  size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->enabled_ && b->object_->activeInHierarchy_) b->fixedUpdate();
  }
  // Run again to pick up physics parts added by the starts and fixed updates above, so they take
  // part in this step.
  rebuildPhysics();
  physics_->step(options_.fixedDeltaTime);
  deliverContacts();
  processDestroys();
  inStep_ = false;
}

void Engine::deliverContacts() {
  auto notify = [](Object& target, auto&& call) {
    for (size_t k = 0; k < target.components_.size(); ++k) {
      if (!target.activeInHierarchy_) return;  // deactivated during delivery
      if (Behaviour* b = target.components_[k]->behaviour_; b && b->enabled_) call(*b);
    }
  };
  auto deliverTo = [&](Collider2D& self, Collider2D& other, bool trigger) {
    Object& o = self.object();
    Object* body = nullptr;
    // A collider's body may sit on another object, which then hears the contact too. When both are
    // on the same object, body stays null and it is told once.
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->object() != &o) body = &rb->object();
    for (Object* target : {&o, body}) {
      if (!target) continue;
      if (trigger) {
        notify(*target, [&](Behaviour& b) { b.onTriggerEnter2D(other); });
      } else {
        Collision2D c{&other, &other.object()};
        notify(*target, [&](Behaviour& b) { b.onCollisionEnter2D(c); });
      }
    }
  };
  // Taken out first: a callback may create or destroy bodies.
  std::vector<PhysicsWorld::Contact> contacts;
  contacts.swap(physics_->contacts());
  for (const auto& c : contacts) {
    // The ids are checked before the collider pointers are used, as an earlier callback may have
    // removed either object.
    if (!isAlive(c.idA) || !isAlive(c.idB)) continue;
    if (!c.a->object().activeInHierarchy_ || !c.b->object().activeInHierarchy_) continue;
    // The side created first hears first, so the order does not depend on Box2D's pairing.
    bool aFirst = c.a->object().serial_ <= c.b->object().serial_;
    Collider2D& first = aFirst ? *c.a : *c.b;
    Collider2D& second = aFirst ? *c.b : *c.a;
    deliverTo(first, second, c.trigger);
    if (!isAlive(c.idA) || !isAlive(c.idB)) continue;
    deliverTo(second, first, c.trigger);
  }
  auto contacts3D = physics_->contacts3D();
  for (const auto& c : contacts3D) {
    if (!isAlive(c.idA) || !isAlive(c.idB)) continue;
    if (c.a->object().activeInHierarchy_ && c.b->object().activeInHierarchy_)
      notify(c.a->object(), [&](Behaviour& b) { b.onTriggerEnter3D(*c.b); });
    // Activity is tested again because the first side's callback may have deactivated either
    // object.
    if (c.a->object().activeInHierarchy_ && c.b->object().activeInHierarchy_)
      notify(c.b->object(), [&](Behaviour& b) { b.onTriggerEnter3D(*c.a); });
  }
}

void Engine::compact() {
  // Waits for at least 64 holes that make up a quarter of the list, so the cost is spread over
  // many removals. 100 holes in 500 entries stay, 125 are closed up.
  if (behaviourHoles_ < 64 || behaviourHoles_ * 4 < behaviours_.size()) return;
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->order_ = uint32_t(i);
  behaviourHoles_ = 0;
}

void Engine::notifyApplicationPause(bool paused) {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->enabled_ && b->object_->activeInHierarchy_)
      b->onApplicationPause(paused);
  }
  // Destroys requested by the callbacks take effect here instead of waiting for the next frame.
  processDestroys();
}

void Engine::restoreClock(const ClockState& c) {
  time_ = c.time;
  realTime_ = c.realTime;
  accumulator_ = c.accumulator;
  setTimeScale(c.timeScale);
}

void Engine::runFrame(double realElapsedSeconds) {
  ++frame_;
  inFrame_ = true;
  input_.beginFrame();
  // A negative time counts as 0, and with the default cap a stall of 2 s counts as a third of a
  // second.
  double real = std::clamp(realElapsedSeconds, 0.0, double(options_.maxRealFrameTime));
  lastReal_ = real;
  unscaledDelta_ = float(real);
  realTime_ += real;
  // A time scale of 0 gives a zero delta: the accumulator stops growing while updates still run.
  delta_ = float(real * timeScale_ * speed_);
  time_ += delta_;

  runStarts();
  accumulator_ += delta_;
  const double step = options_.fixedDeltaTime;
  int steps = 0;
  // The small tolerance lets a step run when rounding leaves the sum just short. With a step of
  // 0.02, a frame of 0.05 runs two steps and carries 0.01 over, so the next such frame runs three.
  while (accumulator_ + 1e-9 >= step && steps < options_.maxStepsPerFrame) {
    physicsStep();
    accumulator_ -= step;
    ++steps;
  }
  // Time beyond the step limit is dropped, keeping one step at most. By default a frame of a third
  // of a second runs 8 steps, and the remaining 0.173 s is cut to 0.02.
  if (steps == options_.maxStepsPerFrame) accumulator_ = std::min(accumulator_, step);
  // The tolerance above can leave the accumulator slightly below zero.
  if (accumulator_ < 0) accumulator_ = 0;
  lastSteps_ = steps;

  // Behaviours created during the physics steps get their start before their first update.
  runStarts();
  size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->enabled_ && b->object_->activeInHierarchy_) b->update();
  }
  processDestroys();
  runRoutines();
  runInvokes();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->tick(*this);
  ads::service().tick(*this);
  storage::deliver();
  processDestroys();
  advanceAsyncLoads();
  if (!pendingScene_.empty() && filesArrived(pendingScene_) >= 1) {
    // The name is cleared before the load, so a scene requested while this one is coming up is
    // kept for a later frame.
    std::string name = std::exchange(pendingScene_, {});
    std::string error = loadSceneNow(name);
    if (!error.empty()) log(error);
  }
  audio_->preloadScene(*this);
  // Done last, when the loops of this frame that index behaviours_ have ended.
  compact();
  inFrame_ = false;
}

}  // namespace kh
