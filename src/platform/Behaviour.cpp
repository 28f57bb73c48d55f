// Routines and repeating calls: what a behaviour starts, and the frame steps that run them.
#include "platform/Behaviour.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/EngineQueues.h"
#include "platform/Registry.h"
#include "platform/Services.h"

namespace kh {

// Takes over the coroutine handle from the Routine, so from here the handle is either destroyed at
// once or owned by an entry in the engine's list. The entry is added before the first resume, so a
// stop call made inside the routine's own body already finds it.
void Behaviour::startCoroutine(Routine routine, std::string_view name) {
  Engine& e = engine();
  Routine::Handle h = routine.release();
  if (!h) return;
  if (!object().activeInHierarchy() || object().destroyPending() || !object().committed_) {
    h.destroy();  // a routine cannot start on an inactive object
    return;
  }
  // The index is kept because the resumed body may start further routines, and a push can
  // reallocate the vector and leave a reference to the entry dangling.
  size_t index = e.routines_.size();
  e.routines_.push_back({this, object().id(), h, std::string(name)});
  h.promise().wait = {RoutineWait::Kind::Frame, 0, e.frame_};
  h.resume();
  if (h.done()) e.routines_[index].dead = true;
}

bool Behaviour::startCoroutine(std::string_view name) {
  const RoutineInfo* info = classInfo() ? classInfo()->findRoutine(name) : nullptr;
  if (!info || !info->start) return false;
  startCoroutine(info->start(*this), name);
  return true;
}

bool Behaviour::startCoroutine(std::string_view name, float value) {
  const RoutineInfo* info = classInfo() ? classInfo()->findRoutine(name) : nullptr;
  if (!info || !info->startWith) return false;
  startCoroutine(info->startWith(*this, value), name);
  return true;
}

void Behaviour::stopCoroutine(std::string_view name) {
  // Only marks the entries. A routine may stop itself while it is running, so its handle must not
  // be destroyed here; runRoutines does that after its loop.
  for (auto& r : engine().routines_)
    if (r.owner == this && !r.dead && r.name == name) r.dead = true;
}

void Behaviour::stopAllCoroutines() {
  for (auto& r : engine().routines_)
    if (r.owner == this && !r.dead) r.dead = true;
}

void WaitSecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
  Engine& e = engine();
  // At time 10 a wait of 0.5 is due from 10.5. The frame number is stored as well, so a wait of 0
  // seconds still lasts until a later frame.
  h.promise().wait = {RoutineWait::Kind::Seconds, e.time() + seconds, e.frameCount()};
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {RoutineWait::Kind::Frame, 0, engine().frameCount()};
}

void Engine::runRoutines() {
  // Routines started during this pass are appended beyond count. They have already run to their
  // first wait and get their next look in the next frame.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& r = routines_[i];
    if (r.dead) continue;
    // Deactivating the object ends its routines for good; activating it again does not resume
    // them. The id is tested first because owner may only be followed while the object is alive.
    if (!isAlive(r.id) || !r.owner->object().activeInHierarchy_) {
      r.dead = true;
      continue;
    }
    const RoutineWait& w = r.handle.promise().wait;
    bool due = frame_ > w.frame && (w.kind != RoutineWait::Kind::Seconds || time_ >= w.until);
    if (!due) continue;
    // The handle is copied because resume may grow routines_ and invalidate r, which is also why
    // the entry is indexed afresh afterwards.
    Routine::Handle h = r.handle;
    h.resume();
    if (h.done()) routines_[i].dead = true;
  }
  std::erase_if(routines_, [](RoutineEntry& r) {
    if (!r.dead) return false;
    r.handle.destroy();
    return true;
  });
}

void Behaviour::invoke(std::string_view operation, float delay) {
  const OperationInfo* op = classInfo() ? classInfo()->findOperation(operation) : nullptr;
  if (!op) {
    log("Invoke: no operation named " + std::string(operation));
    return;
  }
  Engine& e = engine();
  // A negative delay counts as 0. The object's id is stored beside the pointer so that runInvokes
  // can tell whether the owner still exists before using it.
  e.invokes_.push_back({this, object().id(), op, e.time() + std::max(0.0f, delay), 0, false});
}

void Behaviour::invokeRepeating(std::string_view operation, float delay, float interval) {
  const OperationInfo* op = classInfo() ? classInfo()->findOperation(operation) : nullptr;
  if (!op) {
    log("InvokeRepeating: no operation named " + std::string(operation));
    return;
  }
  Engine& e = engine();
  e.invokes_.push_back({this, object().id(), op, e.time() + std::max(0.0f, delay), interval, true});
}

void Behaviour::cancelInvoke(std::string_view operation) {
  for (auto& i : engine().invokes_)
    if (i.owner == this && (operation.empty() || i.operation->name == operation)) i.dead = true;
}

bool Behaviour::isInvoking(std::string_view operation) const {
  // The isAlive test matters because the entry of a destroyed owner stays in the list until
  // runInvokes next meets it when due.
  for (auto& i : engine().invokes_)
    if (i.owner == this && !i.dead && i.operation->name == operation && isAlive(i.id)) return true;
  return false;
}

void Engine::runInvokes() {
  size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    // Several calls due in one frame all fire, in order; an interval of 0 fires once a frame.
    int guard = 0;
    // With next 1.0, interval 0.1 and time 1.25 the calls for 1.0, 1.1 and 1.2 fire and next
    // becomes 1.3. The guard limits one entry to 1000 calls a frame; what is left stays due for
    // the next frame.
    while (!invokes_[i].dead && time_ >= invokes_[i].next && guard++ < 1000) {
      InvokeEntry& entry = invokes_[i];
      if (!isAlive(entry.id)) {
        entry.dead = true;
        break;
      }
      if (entry.repeat) {
        // Adding to next rather than to the current time keeps the schedule from drifting with the
        // frame length.
        entry.next = entry.interval > 0 ? entry.next + entry.interval : time_ + 1e-9;
      } else {
        // Marked before the call, so isInvoking is already false inside the operation. A single
        // call that falls due while its object is inactive is used up without running.
        entry.dead = true;
      }
      Behaviour* owner = entry.owner;
      const OperationInfo* op = entry.operation;
      // Calls are skipped while the object is inactive; the schedule goes on.
      if (owner->object().activeInHierarchy_) op->call(*owner);
      // Indexed again because the operation may have added invokes and moved the vector.
      if (invokes_[i].repeat && invokes_[i].interval <= 0) break;
    }
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

}  // namespace kh
