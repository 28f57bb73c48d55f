#pragma once

// The engine's queues of running routines and pending calls, shared by the frame loop
// (Engine.cpp) and the behaviours that fill them (Behaviour.cpp). Private to the platform.

#include <string>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Routine.h"

namespace kh {

struct Engine::RoutineEntry {
  Behaviour* owner;
  ObjectId id;
  Routine::Handle handle;
  std::string name;
  bool dead = false;
};

struct Engine::InvokeEntry {
  Behaviour* owner;
  ObjectId id;
  const OperationInfo* operation;
  double next;
  float interval;
  bool repeat;
  bool dead = false;
};

}  // namespace kh
