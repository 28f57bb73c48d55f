#pragma once

// The parsed form of an animation file (format: platform/Animation.h).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Resources.h"

namespace kh {

enum class AnimProperty { Position, Scale, Rotation, Alpha, AnchoredPosition, Sprite };

struct AnimKey {
  float time = 0;
  float value[2] = {0, 0};
};

struct AnimTrack {
  std::string target;  // child path; empty for the animator's own object
  AnimProperty property = AnimProperty::Position;
  int values = 1;             // numbers per key after the time
  std::vector<AnimKey> keys;  // by time
  // A sprite-frame track: the frame's resource path for each key ("{set}" stands for the
  // target's sprite set), and the pictures resolved so far, per sprite set.
  struct Resolved {
    std::string set;
    std::vector<SpriteRef> pictures;
  };
  std::vector<std::string> frames;
  mutable std::vector<Resolved> resolved;
  mutable bool warned = false;  // a missing target has been logged
};

struct AnimEvent {
  float time = 0;
  std::string call;
  std::optional<float> value;   // passed to a routine that takes one
  mutable bool warned = false;  // a call that nothing took has been logged
};

struct AnimState {
  std::string name;
  float length = 0;
  bool loop = false;
  int next = -1;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // by time
};

struct AnimTransition {
  int from = -1;  // -1: any state
  std::string trigger;
  int to = 0;
};

struct AnimationController {
  std::string file;  // for messages
  std::vector<AnimState> states;
  int defaultState = -1;
  std::vector<AnimTransition> transitions;

  // The state's index, or -1.
  int find(std::string_view name) const;
};

// Parses file text; on an error returns null and sets error to a message naming the file, the
// state and the key.
std::unique_ptr<AnimationController> parseAnimation(std::string_view text,
                                                    const std::string& fileName,
                                                    std::string& error);

// The track's value at a time, interpolated between its keys.
void sampleTrack(const AnimTrack& track, float time, float out[2]);
// The key of a stepped track (sprite frames) shown at a time: the last at or before it, the
// first before it.
size_t frameAt(const AnimTrack& track, float time);

}  // namespace kh
