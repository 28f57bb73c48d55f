#pragma once

#include <cstdint>
#include <vector>

#include "platform/Components.h"

// The run's accessibility options, on the gameplay canvas:
// - sound cues seen: a demon coming into play, a shot fired at the ninja and an ability's
//   cooldown running out each show a small cue at the screen's edge for a moment (a demon's or
//   a shot's picture on a dark disc at the right edge, level with it; a ring round the ability
//   button), as their sounds would tell;
// - large buttons: the weapon buttons (the buttons pressed by the "Shuriken", "Offense" and
//   "Defense" actions), their plates and the ammunition count grow about the screen's
//   bottom-right corner, which they stand in.
// Both are off by default (settings.json's soundCues and largeButtons): nothing is added then.
class AccessibleRun : public kh::Behaviour {
 public:
  float cueSeconds = 1.2f;
  float largeScale = 1.3f;

  void start() override;
  void update() override;

  // The cues shown now (tests).
  int cuesShown() const;

 private:
  struct Cue {
    kh::Ref<kh::Object> object;
    float age = -1;  // below 0: free
  };
  void enlargeWeaponButtons();
  void watch(const char* tag, const char* sprite, std::vector<kh::ObjectId>& seen);
  void watchCooldowns();
  void show(Cue& cue, const kh::SpriteRef& icon);
  Cue& freeCue();

  bool cues_ = false;
  std::vector<Cue> pool_;
  std::vector<kh::ObjectId> demons_, shots_;
  bool ready_[2] = {true, true};  // the offense and the defense buttons
  kh::Ref<kh::Object> locks_[2], rings_[2];
  float ringAge_[2] = {-1, -1};
};
