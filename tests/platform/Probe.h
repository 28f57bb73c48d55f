/*
 * Counts and journals the engine's callbacks, so a test can compare what was called and in which
 * order. Each line is the probe's label, a space and the event, as in "probe ping". The journal is
 * shared by all probes and is not cleared here, so a test empties it before it looks.
 */
#pragma once

// A behaviour that writes every call it gets to a shared journal, for the engine tests.

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace test {

std::vector<std::string>& journal();
std::string joined(const std::vector<std::string>& lines);

class Probe : public kh::Behaviour {
 public:
  std::string label = "probe";
  bool logFrames = false;  // journal update and fixedUpdate too
  bool destroyOtherOnContact = false;
  bool deactivateSelfOnContact = false;
  kh::Ref<kh::Object> partner;
  int updates = 0, fixedUpdates = 0, triggers = 0, collisions = 0, pings = 0;

  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    if (logFrames) note("update");
  }
  void fixedUpdate() override {
    ++fixedUpdates;
    if (logFrames) note("fixed");
  }
  void onTriggerEnter2D(kh::Collider2D& other) override {
    ++triggers;
    note("trigger " + other.object().name());
    react(other.object());
  }
  void onCollisionEnter2D(const kh::Collision2D& c) override {
    ++collisions;
    note("collision " + c.object->name());
    react(*c.object);
  }
  // Only journaled: it has no counter and does not set off react().
  void onTriggerEnter3D(kh::Collider3D& other) override {
    note("trigger3d " + other.object().name());
  }

  void Ping() {
    ++pings;
    note("ping");
  }
  kh::Routine Countdown();
  kh::Routine Wait(float seconds);
  void note(const std::string& what) { journal().push_back(label + " " + what); }

 private:
  // Runs after the contact is journaled, since that line needs the other object's name before the
  // object may be destroyed.
  void react(kh::Object& other) {
    if (destroyOtherOnContact) kh::destroy(other);
    if (deactivateSelfOnContact) object().setActive(false);
  }
};

}  // namespace test
