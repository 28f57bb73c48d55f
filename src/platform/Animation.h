#pragma once

// The animation system: plays the states of every active Animator from its animation file.
//
// An animation file is JSON, found by the animator's `controller` resource path + ".json"
// ("Animations/PausePanel" is assets/Animations/PausePanel.json):
//
//   {
//     "default": "Hidden",
//     "states": {
//       "Hidden":  {"length": 0, "tracks": [{"property": "alpha", "keys": [[0, 0]]}]},
//       "SlideIn": {"length": 0.5, "next": "Shown",
//                   "tracks": [{"target": "Window", "property": "position",
//                               "keys": [[0, 0, -8], [0.5, 0, 0]]},
//                              {"property": "alpha", "keys": [[0, 0], [0.3, 1]]}]},
//       "Shown":   {"length": 1, "loop": true,
//                   "tracks": [{"target": "Window/Glow", "property": "scale",
//                               "keys": [[0, 1], [0.5, 1.1], [1, 1]]}]},
//       "SlideOut": {"length": 0.5, "events": [{"time": 0.5, "call": "PausePanelClose"}],
//                    "tracks": [{"target": "Window", "property": "position",
//                                "keys": [[0, 0, 0], [0.5, 0, -8]]}]}
//     },
//     "transitions": [{"from": "Shown", "trigger": "Close", "to": "SlideOut"},
//                     {"from": "*", "trigger": "Open", "to": "SlideIn"}]
//   }
//
// - "states" (required, at least one): by name. Each has "length" (seconds, >= 0, default 0),
//   "loop" (default false; a looping state needs a length above 0), "next" (the state that
//   follows when a non-looping state reaches its end; without it the state holds its end),
//   "tracks" and "events".
// - A track sets one property of one object from its keys, absolutely: "target" is a child
//   path below the animator's object ("" or absent: the object itself), "keys" a list of
//   [time, value...] sorted or not, values interpolated linearly and held before the first
//   and after the last key. Properties: "position" [x, y] (local position, z kept), "scale"
//   [s] or [x, y] (local scale, z kept), "rotation" [degrees], "alpha" [a] (colour alpha of
//   the Image, Text and SpriteRenderer on the target), "anchoredPosition" [x, y] (of the
//   target's RectTransform), "sprite" ["resource path"] (a sprite-frame track: each key's
//   picture is shown from its time until the next key's, on the SpriteRenderer or Image of the
//   target; "{set}" in a path stands for the SpriteRenderer's spriteSet, so one file animates
//   every ninja; a missing picture keeps the one shown). Properties that the current state does not
//   animate keep their values; a finished non-looping state stops writing once its end pose is set.
// - An event {"time": t, "call": "Operation"} calls the operation by name on every component
//   of the animator's object that registered it (or starts the routine of that name; "value":
//   v gives a routine that takes a value its value). It fires once each time the state's time
//   passes t (each pass of a loop; also within one big step), an event at 0 when the state
//   is entered and one at the state's length when it ends.
// - "default" (optional): the state entered when the animator starts; without it the
//   animator waits, writing nothing, until play() or a transition from "*".
// - "transitions" (optional): {"from": state or "*" (any, also none), "trigger": name,
//   "to": state}. Triggers set with setTrigger are tried at the animator's next frame, in the
//   order they were set, against the state current at that moment; the first transition that
//   matches moves to its state and consumes the trigger. Triggers that no transition takes
//   are dropped.
//
// A state's time counts from the frame after it was entered (its time-0 events and pose come
// at once), in scaled time, or in real time for an animator with unscaledTime. Inactive
// objects' animators do not advance. A missing or malformed file is logged once, naming the
// file; its animators then do nothing.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Components.h"
#include "platform/Engine.h"

namespace kh {

struct AnimationController;

// Checks the text of an animation file; returns "" or the error naming the file, the state
// and the key.
std::string checkAnimationFile(std::string_view text, std::string_view fileName);

// Owned by the engine and ticked once a frame after the repeating calls.
class AnimationSystem : public Engine::System {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;

  // Advances every active animator.
  void tick(Engine& engine) override;
  // Forgets the parsed files, so that edited files are read again; animators restart.
  void clearCache();
  // Animators of the world, for tests.
  size_t animatorCount() const;

 private:
  friend class Animator;
  void add(Animator& animator);
  void remove(Animator& animator);
  static const AnimationController* controllerOf(const Animator& animator);
  const AnimationController* data(Animator& animator);
  const AnimationController* load(const std::string& path);
  void enter(Animator& animator, int state);
  // Moves the animator on by dt; false when it went away or an event changed its course.
  bool advance(size_t index, Animator& animator, const AnimationController& c, float dt);
  bool fire(size_t index, Animator& animator, const AnimationController& c, int event);
  void pose(Animator& animator, const AnimationController& c);

  Engine& engine_;
  std::vector<Animator*> animators_;  // null where an animator went away
  size_t holes_ = 0;
  std::map<std::string, std::unique_ptr<AnimationController>, std::less<>> cache_;
};

}  // namespace kh
