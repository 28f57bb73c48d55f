#pragma once

#include <string_view>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace kh {

class Collider2D;
class Collider3D;

// What a solid contact passes to collision enter: the other side.
struct Collision2D {
  Collider2D* collider = nullptr;  // the other collider
  Object* object = nullptr;        // the other collider's object
};

// Base class of the game's behaviours: lifecycle calls, routines and repeating calls.
class Behaviour : public Component {
 public:
  // At creation (or at the first activation of an object created inactive).
  virtual void awake() {}
  // Before the first frame or physics step in which the behaviour is active.
  virtual void start() {}
  // Every frame.
  virtual void update() {}
  // Every physics step, before the world advances.
  virtual void fixedUpdate() {}
  // A trigger overlap began (either side is a trigger).
  virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
  // Two solid colliders began to touch.
  virtual void onCollisionEnter2D(const Collision2D& /*collision*/) {}
  // A 3D box trigger overlap began.
  virtual void onTriggerEnter3D(Collider3D& /*other*/) {}
  // The application went to the background (focus lost, minimised, the gamepad in use
  // disconnected): paused is true; the run may pause itself.
  virtual void onApplicationPause(bool /*paused*/) {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && object().activeInHierarchy(); }

  // Starts a routine; it runs at once up to its first wait.
  void startCoroutine(Routine routine, std::string_view name = {});
  // Starts the routine registered under this name; false if there is none.
  bool startCoroutine(std::string_view name);
  // Starts the routine registered under this name that takes a value (a wait in seconds, say);
  // false if there is none.
  bool startCoroutine(std::string_view name, float value);
  // Ends every routine of this behaviour started under this name.
  void stopCoroutine(std::string_view name);
  void stopAllCoroutines();

  // Calls the operation by name once, after delay seconds of scaled time.
  void invoke(std::string_view operation, float delay);
  // Calls the operation by name after delay, then every interval seconds of scaled time.
  void invokeRepeating(std::string_view operation, float delay, float interval);
  // Cancels the pending calls of this operation (all operations when empty).
  void cancelInvoke(std::string_view operation = {});
  bool isInvoking(std::string_view operation) const;

 private:
  friend class Engine;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  uint32_t order_ = 0;  // position in the engine's creation-ordered list
};

// Registers self in slot if no live instance is there; otherwise destroys self's object.
// Returns whether self was registered.
template <class T>
bool registerOrDestroy(Ref<T>& slot, T* self);
// Registers self in slot if no live instance is there; otherwise self stays unregistered.
template <class T>
bool registerOrStay(Ref<T>& slot, T* self);
// Like registerOrDestroy, and keeps the registered object across scene loads.
template <class T>
bool makeSingleton(Ref<T>& slot, T* self);

void destroy(Object& object);
void keepAcrossLoads(Object& object);

template <class T>
bool registerOrDestroy(Ref<T>& slot, T* self) {
  if (slot && slot.get() != self) {
    destroy(self->object());
    return false;
  }
  slot = self;
  return true;
}

template <class T>
bool registerOrStay(Ref<T>& slot, T* self) {
  if (slot && slot.get() != self) return false;
  slot = self;
  return true;
}

template <class T>
bool makeSingleton(Ref<T>& slot, T* self) {
  if (!registerOrDestroy(slot, self)) return false;
  keepAcrossLoads(self->object());
  return true;
}

}  // namespace kh
