#pragma once

#include <array>

#include "platform/Components.h"
#include "rewards/GhostTrack.h"

// The ghost of the best run (in a daily run, of the day's best): a pale see-through ninja at the
// place the best run's ninja was at the same moment of run time, and a marker where that run
// ended ("Best 153 m"). It comes from the track kept beside the best run's replay. It is no body
// and has no collider, and it stands below the course's pickups and hazards (and under the
// HUD, which is drawn over the world). settings.json's "ghost" turns it off.
class GhostRunner : public kh::Behaviour {
 public:
  kh::Ref<kh::SpriteRenderer> ghost;  // the see-through ninja
  kh::Ref<kh::Object> marker;         // stands where the best run ended
  kh::Ref<kh::WorldText> markerLabel;
  float switchSpeed = 1.2f;  // as the ninja's own poses

  void awake() override;
  void update() override;

  // The track shown, if any (tests).
  const GhostTrack* track() const { return shown_ ? &track_ : nullptr; }

 private:
  void hide();
  void pose(float verticalSpeed, double t);

  GhostTrack track_;
  double start_ = 0;  // scaled time of the run's scene load
  bool shown_ = false;
  // The ghost's pictures: four run frames, rising, falling.
  std::array<kh::SpriteRef, 6> poses_;
};
