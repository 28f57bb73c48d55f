/*
 * Replays the recorded track of the best run beside the current one. On waking it picks the track,
 * of the day's best in a daily run, and either hides the ghost or loads its pictures and places
 * the marker. Each update then turns the scaled time since waking into a place on the track, and
 * the slope there into a pose. The track and shown_ link these steps: while shown_ is false,
 * update does nothing.
 */
#include "rewards/GhostRunner.h"

#include "audio/settings/Settings.h"
#include "platform/Engine.h"
#include "platform/RefCalls.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/Strings.h"
#include "rewards/DailyCourse.h"
#include "rewards/KeptFiles.h"
#include "run/NinjaPose.h"

using namespace kh::refs;

void GhostRunner::awake() {
  start_ = kh::Time::time();
  if (!settings::current().ghost) return hide();
  const std::optional<daily::Date> day = daily::playing();
  const kept::File file = day ? kept::dailyTrack(*day) : kept::bestTrack();
  const std::optional<std::string> text = kept::read(file);
  if (!text) return hide();
  // A damaged track is logged and hidden; one that reads well but has no points is hidden
  // silently.
  if (std::string error = parseTrack(*text, track_); !error.empty() || track_.points.empty()) {
    if (!error.empty()) kh::log("The ghost's track " + file.path().string() + " is " + error);
    return hide();
  }
  // Set before the update() at the end, which would otherwise return at once.
  shown_ = true;
  // The order is the index pose() uses: 0 to 3 run, 4 rises, 5 falls.
  const char* names[] = {"run0", "run1", "run2", "run3", "rise", "fall"};
  for (size_t i = 0; i < poses_.size(); ++i)
    poses_[i] = kh::loadSprite(std::string("Sprites/Player/ghost_") + names[i],
                               "GhostRunner (the ghost's pictures)");
  if (kh::Object* m = marker.get()) {
    const kh::Vec3 at = m->transform().position();
    m->transform().setPosition({track_.end().x, at.y, at.z});
    m->setActive(true);
  }
  if (kh::WorldText* label = markerLabel.get())
    label->text = kh::fillIn(kh::textKey("Best {n} m"), {{"n", std::to_string(track_.distance)}});
  // Puts the ghost at its first place right away, so it does not wait for the next update.
  update();
}

void GhostRunner::hide() {
  shown_ = false;
  if (kh::SpriteRenderer* g = ghost.get()) g->object().setActive(false);
  setActive(marker, false);
}

void GhostRunner::update() {
  kh::SpriteRenderer* g = ghost.get();
  if (!shown_ || !g) return;
  const double t = kh::Time::time() - start_;
  kh::Vec2 p, ahead;
  const bool there = track_.at(t, p);
  g->object().setActive(there);
  if (!there) return;
  const kh::Vec3 was = g->transform().position();
  g->transform().setPosition({p.x, p.y, was.z});
  // The pose follows the track's slope over the next step (the last one at its end).
  const float dy = track_.at(t + GhostTrack::kStep, ahead) ? ahead.y - p.y : 0.0f;
  pose(dy / float(GhostTrack::kStep), t);
}

void GhostRunner::pose(float verticalSpeed, double t) {
  const std::string_view name = NinjaPose::poseFor(verticalSpeed, switchSpeed);
  size_t i = 4;
  if (name == "Fall") i = 5;
  // At t = 0.37 this is frame 3; at 0.45 it is 4 % 4, frame 0 again.
  if (name == "Run") i = size_t(t / 0.1) % 4;  // the run cycle's frames, 0.1 s each
  // A picture that did not load leaves the previous one standing.
  if (kh::SpriteRenderer* g = ghost.get(); g && poses_[i]) g->sprite = poses_[i];
}

namespace {
const kh::Registration<GhostRunner> kGhostRunner("GhostRunner", [](auto& c) {
  c.field("ghost", &GhostRunner::ghost)
      .field("marker", &GhostRunner::marker)
      .field("markerLabel", &GhostRunner::markerLabel)
      .field("switchSpeed", &GhostRunner::switchSpeed);
});
}  // namespace
